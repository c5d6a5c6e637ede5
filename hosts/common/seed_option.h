// --seed N: every initialisation of the view sees calendar time N.
#pragma once

#include "hosts/common/command_line.h"

extern const CommandLineOption seed_option;
