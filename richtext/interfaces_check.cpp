// Keeps the chief header self-contained: this unit includes it first and alone.
#include "richtext/rich_text_control.h"
