// Every chief header compiles on its own terms and together with the others: a caller outside a
// layer needs nothing but its chief header.
#include "base/base.h"
#include "platform/runtime.h"
#include "richedit/rich_edit_engine.h"
#include "richedit/rtf/rtf.h"
#include "shell/windows.h"
#include "util/kx_utility.h"

#include <gtest/gtest.h>

TEST(ChiefHeaders, OneFormatNumberWhicheverLayerAsks) {
    // The runtime and the engine spell the registry differently but share it.
    EXPECT_EQ(platform::registerClipboardFormat(base::kFormatRtf),
              richedit::registerClipboardFormat("rich text format"));
    EXPECT_EQ(richedit::CF_TEXT, platform::ClipboardFormat::Text);
}
