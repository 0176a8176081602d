/*
 * pageText returns a wizard text by number from a fixed table of number and Latin-1 text pairs,
 * which is turned into a hash on the first call and reused afterwards. ProductTitle chooses
 * between the two product names in that same table from a product number. Several entries begin or
 * end with a blank or stop mid-sentence; they are stored with those blanks exactly as given, so
 * any caller that puts them together receives them unchanged.
 */
#include "page_texts.h"

#include <QHash>

namespace romwright {

namespace {

// Every text the wizard shows, by its number. The texts are the product's own
// words and are used exactly as they stand, odd spacing and spelling included.
struct Entry {
    // The text's number; the numbers are not contiguous (1011, 1025 and 1056 are absent), so they
    // act as keys and are never used as array positions.
    int id;
    // Plain bytes, converted with QString::fromLatin1 when the hash is built.
    const char* text;
};

// The order of entries does not matter to the lookup; if a number appeared twice, QHash::insert
// would keep only the later text.
constexpr Entry kTexts[] = {
    {1007, "Welcome to the Zerdane Romwright.  This Wizard will help you update the firmware in your ZRD Audio Processor to the latest version.  Click Next to continue."},
    {1008, "Select the product on which you wish to update the firmware."},
    {1009, "KYVO II"},
    {1010, "VELQ"},
    {1012, "&Cancel"},
    {1013, "&Next"},
    {1014, "&Previous"},
    {1015, "Romwright"},
    {1016, "Select the Communications Port (COM Port) to which the "},
    {1017, " is connected.  This is the same COM Port that is used when operating the device.  The most common COM Ports are marked with an asterisk (*)."},
    {1018, "1. Exit the VELQ Software."},
    {1019, "2. Power the VELQ OFF."},
    {1020, "3. Unplug the power cord and the serial (RS-232) cable from the VELQ."},
    {1021, "Step"},
    {1022, "1. Remove the four front bezzel screws located in pairs on each side of the front panel.  Use a Phillips type screwdriver.  After the screws have been removed also remove the blue plastic corner covers."},
    {1023, "2. Remove the two rear panel screws located on either side of the rear panel over the blue plastic bezzel cover.  After the rear screws have been removed also remove the blue plastic corner covers."},
    {1024, "3. Slide the top panel off by pulling it toward the rear of the unit.  Once it is slid out two inches it can be lifted off."},
    {1026, "1. Locate the red bank of 5 DIP switches on the circuit board.  The DIP switches are circled in the picture to the left (facing front panel)."},
    {1027, "2. Set all the DIP switches in the ON position (as shown in the picture to the left).  The ON position is toward the arrow on the switch and to the back of the VELQ."},
    {1028, "Select the new firmware file on which you wish to update the product. Click the Browse button to select the file.  This file has a \".fwr\" extension.  Normally you will use the one that was shipped with this program (located in this program's directory.)  If Zerdane has sent you a new firmware file on a diskette or via email you would select that file instead."},
    {1029, "Error detected in firmware file!  The file may be damaged or may not be in the correct format.  Please choose another firmware file by clicking Previous or click Cancel to exit.  If you feel that your firmware file has been damaged contact ZRD."},
    {1030, "1.  If the VELQ software is open, then exit the software."},
    {1031, "2. Power ON the VELQ and click Next to check the VELQ's firmware version."},
    {1032, "1.  If the KYVO II software is open, then exit the software."},
    {1033, "2. Power ON the KYVO II and click Next to check the KYVO II's firmware version."},
    {1034, "Click the button to the right to begin checking the firmware version"},
    {1035, "An error occured while identifying the firmware version.  Please make sure the "},
    {1036, " is ON and the correct COM Port is selected.  Click Previous to try again."},
    {1037, "Finding "},
    {1038, "Requesting Firmware Information. . ."},
    {1039, "Checking Firmware Version. . ."},
    {1040, "Your firmware is up to date and does not need replacing.  Click Cancel to Exit."},
    {1041, "Your firmware needs updating.  Click Next to proceed with update."},
    {1042, "Select the Baud rate at which the "},
    {1043, " communicates.  The default is given in the box to the right.  If you have changed this value in the control software select the same value in box to the right."},
    {1044, "&Check Firmware"},
    {1045, "1. Exit the KYVO II Software"},
    {1046, "2. Power the KYVO II OFF."},
    {1047, "3. Unplug the power cord and the serial (RS-232) cable from the KYVO II."},
    {1048, "1. Remove the four top screws.  Two are located at the front of the unit and two at the back.  Use a Phillips type screwdriver."},
    {1049, "2. Remove the six side panel screws.  Three are located on each side of the panel."},
    {1050, "3. Lift the top panel off by grasping both sides and pulling upward.  If the panel gives some resistance pull gently outward on the sides."},
    {1051, "2. Set all the DIP switches in the ON position (as shown in the picture to the left).  The ON position is toward the arrow on the switch and to the front of the KYVO II."},
    {1052, "Once all the DIP switches are set to the ON position reattach the power cord to the "},
    {1053, " and ensure that the serial (RS-232) cable is attached properly.   Do the following in the listed order.  If not, the firmware update process will not successfully complete.  If this process is completed correctly, you will see a progress bar appear at the bottom of this window indicating the progress of the update."},
    {1054, "1. Click on the Update Firmware button below."},
    {1055, "2. Power ON the "},
    {1057, "&Finish"},
    {1058, "Firmware update successful!"},
    {1059, "Error updating firmware.  Please ensure that the serial (RS-232) cable is connected correctly and that all instructions in this wizard have been followed properly.  Click Previous to try again or contact ZRD if this problem persists."},
    {1060, "Please power OFF the unit and reset the DIP switches to their all OFF position before re-attaching the top panel."},
    {1061, "WARNING: DO NOT POWER OFF UNIT WHILE UPDATE IN PROGRESS!"},
    {1062, "&Update Firmware"},
    {1063, " found."},
    {1064, "Preparing to Update Firmware."},
    {1065, "Sending Packet "},
    {1066, "Update Complete!"},
    {1067, "It is sometimes possible that corruption has occurred in the product's firmware because of:"},
    {1068, "&Override"},
    {1069, "Now Power ON "},
    {1070, " out of "},
    {1071, "Verifying Update."},
    {1072, "* A power failure during a firmware update"},
    {1073, "* A disconnected serial (RS-232) cable during update"},
    {1074, "* A corrupt firmware file"},
    {1075, "If one of the above problems has occurred, proceed with the firmware update by clicking the Override button instead of the Previous button."},
    {1076, "Then"},
};

} // namespace

// The lookup goes through a hash built from kTexts rather than a scan of the array, and the same
// table serves every call.
QString pageText(int id)
{
    // A function-local static, initialised once on the first call; C++ guarantees that
    // initialisation happens once even if several threads call at the same time.
    static const QHash<int, QString> table = [] {
        QHash<int, QString> texts;
        for (const Entry& entry : kTexts)
            texts.insert(entry.id, QString::fromLatin1(entry.text));
        return texts;
    }();
    // An unknown number stops a debug build here; with assertions disabled, QHash::value returns
    // an empty QString instead.
    Q_ASSERT_X(table.contains(id), "pageText", "unknown text number");
    return table.value(id);
}

QString ProductTitle(int16_t product)
{
    // Product 1 gets text 1010; every other value, including the -1 that Main sets at the start,
    // gets 1009.
    return pageText(product == 1 ? 1010 : 1009);
}

} // namespace romwright
