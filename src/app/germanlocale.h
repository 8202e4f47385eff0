#pragma once

namespace kp {

/// Makes the program German in its data too, whatever the user's locale: the locale that Qt's
/// dialogs format sizes, numbers and dates by (the system's, taken from the environment) and
/// the default one of every QLocale. The character set and the other categories stay the
/// user's. Runs before the application object is made, which reads the environment.
void UseGermanLocale();

}  // namespace kp
