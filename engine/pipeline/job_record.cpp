/*
 * Defines the engine's one job record, which the line input reads.
 */
#include "engine/pipeline/job_record.h"

// Value-initialised, so every member starts at zero.
JobProp gJobProp = {};
