#pragma once

class QPushButton;
class QWidget;

// A push button with its caption (UTF-8), named and given its tooltip as Nommer does.
QPushButton* Bouton(QWidget* parent, const char* nom, const char* legende, const char* bulle = nullptr);
