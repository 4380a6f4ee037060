/*
 * Defines the current job record, all zero until a job start writes it.
 */
#include "engine/settings/job_record.h"

JobProp gJobProp = {};
