// PresetsDialogLayoutTests.cpp: where the Presets dialog puts its list once it fills
// the screen: under the header band, across the whole width and down to the bottom.
#include "tests/program/DialogFixture.h"

namespace bt::test {
namespace {

using ProgramPresetsDialogLayout = DialogTest;

TEST_F(ProgramPresetsDialogLayout, TheListFillsTheDialogUnderTheHeaderBand)
{
    startProgram();
    openPresets();
    RECT dialogClient;
    GetClientRect(dialog(), &dialogClient);
    RECT listRect;
    GetWindowRect(list(), &listRect);
    MapWindowPoints(NULL, dialog(), reinterpret_cast<POINT*>(&listRect), 2);
    EXPECT_EQ((Rect{0, 24, dialogClient.right, dialogClient.bottom - 24}),
              (Rect{listRect.left, listRect.top, listRect.right - listRect.left, listRect.bottom - listRect.top}));
}

}  // namespace
}  // namespace bt::test
