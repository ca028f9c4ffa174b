/*
 * Builds two dialogs over the six outputs. CH Link draws six group rows, each a copy of the link
 * bitmap, with a column of letter pictures beside them. PEQ Flat (Output Ch) puts an unlabelled
 * check box under each output's icon. Both are function-local statics filled on first call and
 * shared by reference. The link bitmap, the letter bitmaps and the letter ids come from
 * PageTemplates.h and are shared with the Output page template.
 */
#include "resources/OutputDialogTemplates.h"

#include "platform/MessageBox.h"
#include "resources/PageTemplates.h"

namespace resources {

using platform::ControlKind;
using platform::DialogTemplate;

// Rows sit 18 or 19 units apart (y 15, 33, 52, 70, 89, 107) and are 15 high. Each letter starts 2
// or 3 units below its row, which centres the 10-high letter on the row. Row ids run IdcChLinkRow0
// + 0 to + 5 in group order, and IdcLinkLetterA + n holds letter n.
const DialogTemplate& ChLinkTemplate()
{
    // The tokens start in a column right of the rows; the dialog moves
    // each into its row.
    static const DialogTemplate tpl{IddChLink, "CH Link", 152, 143, "MS Sans Serif", 8, {
        {-1, ControlKind::Text, "Ch Link Table", 37, 4, 81, 9},
        {-1, ControlKind::Text, "Group 1", 5, 18, 29, 9},
        {IdcChLinkRow0 + 0, ControlKind::Picture, nullptr, 37, 15, 81, 15, 0, BitmapLinkPicture},
        {-1, ControlKind::Text, "Group 2", 5, 37, 29, 9},
        {IdcChLinkRow0 + 1, ControlKind::Picture, nullptr, 37, 33, 81, 15, 0, BitmapLinkPicture},
        {-1, ControlKind::Text, "Group 3", 5, 55, 29, 9},
        {IdcChLinkRow0 + 2, ControlKind::Picture, nullptr, 37, 52, 81, 15, 0, BitmapLinkPicture},
        {-1, ControlKind::Text, "Group 4", 5, 74, 29, 9},
        {IdcChLinkRow0 + 3, ControlKind::Picture, nullptr, 37, 70, 81, 15, 0, BitmapLinkPicture},
        {-1, ControlKind::Text, "Group 5", 5, 92, 29, 9},
        {IdcChLinkRow0 + 4, ControlKind::Picture, nullptr, 37, 89, 81, 15, 0, BitmapLinkPicture},
        {-1, ControlKind::Text, "Group 6", 5, 111, 29, 9},
        {IdcChLinkRow0 + 5, ControlKind::Picture, nullptr, 37, 107, 81, 15, 0, BitmapLinkPicture},
        {IdcLinkLetterA + 0, ControlKind::Picture, nullptr, 131, 17, 11, 10, 0, LetterBitmaps[0]},
        {IdcLinkLetterA + 1, ControlKind::Picture, nullptr, 131, 36, 11, 10, 0, LetterBitmaps[1]},
        {IdcLinkLetterA + 2, ControlKind::Picture, nullptr, 131, 54, 11, 10, 0, LetterBitmaps[2]},
        {IdcLinkLetterA + 3, ControlKind::Picture, nullptr, 131, 73, 11, 10, 0, LetterBitmaps[3]},
        {IdcLinkLetterA + 4, ControlKind::Picture, nullptr, 131, 91, 11, 10, 0, LetterBitmaps[4]},
        {IdcLinkLetterA + 5, ControlKind::Picture, nullptr, 131, 110, 11, 10, 0, LetterBitmaps[5]},
        {platform::IdOk, ControlKind::PushButton, "OK", 24, 126, 47, 14, platform::StDefault},
        {platform::IdCancel, ControlKind::PushButton, "Cancel", 81, 126, 47, 14},
    }};
    return tpl;
}

const DialogTemplate& OutputEqFlatTemplate()
{
    // The six icons have id -1, so only the check boxes carry ids. Icon x runs 14, 45, 75, 106,
    // 137, 167, and each 9-wide box starts 6 or 7 units further right, roughly centred under its
    // 21-wide icon. Box IdcOutputFlatCheck0 + n belongs to output n, 0 for A to 5 for F.
    static const DialogTemplate tpl{IddOutputEqFlat, "PEQ Flat (Output Ch)", 207, 92, "MS Sans Serif", 8, {
        {-1, ControlKind::Text, " Select Channels", 8, 5, 100, 9},
        {-1, ControlKind::Picture, nullptr, 14, 20, 21, 20, 0, OutputFlatIcons[0]},
        {-1, ControlKind::Picture, nullptr, 45, 20, 21, 20, 0, OutputFlatIcons[1]},
        {-1, ControlKind::Picture, nullptr, 75, 20, 21, 20, 0, OutputFlatIcons[2]},
        {-1, ControlKind::Picture, nullptr, 106, 20, 21, 20, 0, OutputFlatIcons[3]},
        {-1, ControlKind::Picture, nullptr, 137, 20, 21, 20, 0, OutputFlatIcons[4]},
        {-1, ControlKind::Picture, nullptr, 167, 20, 21, 20, 0, OutputFlatIcons[5]},
        {IdcOutputFlatCheck0 + 0, ControlKind::CheckBox, nullptr, 21, 43, 9, 9},
        {IdcOutputFlatCheck0 + 1, ControlKind::CheckBox, nullptr, 51, 43, 9, 9},
        {IdcOutputFlatCheck0 + 2, ControlKind::CheckBox, nullptr, 82, 43, 9, 9},
        {IdcOutputFlatCheck0 + 3, ControlKind::CheckBox, nullptr, 113, 43, 9, 9},
        {IdcOutputFlatCheck0 + 4, ControlKind::CheckBox, nullptr, 143, 43, 9, 9},
        {IdcOutputFlatCheck0 + 5, ControlKind::CheckBox, nullptr, 174, 43, 9, 9},
        {platform::IdOk, ControlKind::PushButton, "OK", 43, 66, 50, 14, platform::StDefault},
        {platform::IdCancel, ControlKind::PushButton, "Cancel", 115, 66, 50, 14},
    }};
    return tpl;
}

} // namespace resources
