// Command buttons as the workshop knows them: Enter presses the button that
// has the focus, as Space does, in every window (Qt's own push buttons only
// take Enter inside a dialog).
#pragma once

class QAbstractButton;

namespace tarvex {

// From now on Enter (either key, no other modifier) on the focused button clicks
// it, once per press: the repeats of a held key do not press it again.
void pressOnEnter(QAbstractButton* button);

}  // namespace tarvex
