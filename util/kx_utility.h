// The utility class family: KXUtilityClass and its descendants KXMultiSelectClass, KXShellClass
// (shell launcher) and KXStringClass (text replace).
#pragma once

#include "util/kx_multi_select.h"
#include "util/kx_shell.h"
#include "util/kx_string.h"
#include "util/kx_utility_class.h"
