/*
 * Draws the opening screen at fixed positions and holds it until a key is touched. The version
 * line is put together from VERSION and RELEASE_DATE, so a release needs no change here.
 */
#include "flow/title_screen.hpp"

#include <string>

#include "flow/version.hpp"

namespace copyspeed {

void showTitleScreen(TextConsole& console) {
    console.clearScreen();
    // Columns are set by hand for 80 columns: these 51 characters run from 16 to 66. A changed
    // text needs a new column.
    writeLineAt(console, 8, 16, "COPYSPEED  -  measures the speed of Morse code copy");
    writeLineAt(console, 9, 35, "Written by");
    writeLineAt(console, 10, 31, "the copyspeed developers");
    writeLineAt(console, 11, 31, "Free software");
    writeLineAt(console, 12, 29, "under the MIT licence");
    writeLineAt(console, 13, 34, "Report problems in its issue tracker");
    std::string version = "Version ";
    version += VERSION;
    version += " of ";
    version += RELEASE_DATE;
    writeLineAt(console, 14, 29, version);
    writeLineAt(console, 17, 10, "Push CTRL + BREAK  key combination for immed exit at any time.");
    writeLineAt(console, 20, 28, "Touch any key to proceed:");
    waitForAnyKey(console);
}

}  // namespace copyspeed
