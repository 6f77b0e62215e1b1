#pragma once

// The version of what the readers give: a title or sound properties stored under another
// version are read again at the next re-scan rather than reused. It goes up whenever a reader
// changes what it gives for some file (a title, a duration, a bit rate...).
inline constexpr int VersionLecteurs = 1;
