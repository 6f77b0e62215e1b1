#pragma once
#include <functional>

class QLabel;

// Makes a label clickable: `clic` runs when the left button is pressed and released over it.
// The filter belongs to the label and goes with it.
void RendreCliquable(QLabel* label, std::function<void()> clic);
