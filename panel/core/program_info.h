// The program's title and the installation's support telephone number. The
// title heads the link's failure boxes (and later the main window's caption and
// the report); both come from the build, see README.md.
#ifndef PANEL_CORE_PROGRAM_INFO_H
#define PANEL_CORE_PROGRAM_INFO_H

#include <QString>

namespace program {

// "XEB III", with a blank: the title of boxes, captions and the report. The
// program file itself is named "XEB-III".
QString title();
// The maker's support number for this installation; empty when the build did
// not set one.
QString supportPhone();

} // namespace program

#endif
