// The multi-file-selection layer of the utility family: a file-name list and its folder.
#pragma once

#include "util/kx_utility_class.h"

struct KXMultiSelectFile {
    char MSFILEN[1025] = {};
};

class KXMultiSelectClass : public KXUtilityClass {
public:
    void Init();
    void Kill();
    ~KXMultiSelectClass() override;

    std::unique_ptr<std::vector<KXMultiSelectFile>> MSQ;
    char MULTIFILESELPATH[1025] = {};
};
