/*
 * Defines the job's pass record, zero-filled, and the pass counter at zero.
 */
#include "engine/passes/pass_setup.h"

PassInfo gPassInfo = {};
uint32_t gPassSeq = 0;
