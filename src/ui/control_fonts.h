#pragma once

#include <QFont>

class QWidget;

// Gives every frame, button, check box, label, option button and combo box of window the font's
// family; with textBoxes also every text box; with buttons every button once more (the design
// did this to make sure buttons took the font). Other controls are left alone.
void SetControlFonts(QWidget* window, const QFont& font, bool textBoxes, bool buttons);
