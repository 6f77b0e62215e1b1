#pragma once

class QWidget;

// Places a window at the centre of another, frames included: its left is the owner's left
// plus half of what the owner's width leaves, its top likewise with the heights. A window shown
// but not framed yet is measured with the owner's frame, which it will most likely get.
void CentrerSur(QWidget& fenetre, const QWidget& proprietaire);
