/*
 * Creates the MSQ file list after the base Init and frees it before the base Kill.
 */
#include "util/kx_multi_select.h"

KXMultiSelectClass::~KXMultiSelectClass() = default;

void KXMultiSelectClass::Init() {
    KXUtilityClass::Init();
    MSQ = std::make_unique<std::vector<KXMultiSelectFile>>();
}

void KXMultiSelectClass::Kill() {
    MSQ.reset();
    KXUtilityClass::Kill();
}
