// The shell's chief header: start-up, the window procedures and the routines they share.
#pragma once

#include "shell/code_text.h"
#include "shell/editor_window.h"
#include "shell/main_window.h"
#include "shell/startup.h"
#include "shell/window_frame.h"
