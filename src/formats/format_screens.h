// The saved-format screens behind the recall menu, and the few helpers they
// share with the save dialog.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formats/format_file.h"
#include "print/print_frame.h"
#include "screen/text.h"

struct Machine;

// Printing from the format view: boxes at column 50, the view's dialogs.
extern const PrintOrigin kFormatViewPrinting;

// The entry chosen in the recall list: the name as the list shows it, the
// record's place in the file and its line as the list read it. Another
// program may change the file while the list is on show: an action finds
// the record again by its line (see FindSelected) and acts on that record
// only, or, when it is gone or changed, sets `gone`, and the list is read
// and shown anew with a word on row 25.
struct SelectedFormat {
  std::string name;
  std::int32_t recordIndex = -1;
  std::string line;
  bool gone = false;
};

// The characters a format's name may hold, as the save dialog takes them:
// a key is taken when its upper-case form is one of these.
inline constexpr std::string_view kNameCharacterSet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789;:',.<>/?\\|=+-_()!@#$%^&*{}[]";
inline constexpr std::size_t kMostNameCharacters = 20;
// Why a name given whole (on the command line) is one the save dialog could
// not have made: empty, blanks at either end, longer than 20 characters or a
// character outside the set. std::nullopt: the name can be saved.
std::optional<std::string> FormatNameFault(std::string_view name);
// What the entry's record came to, looked up in the data file afresh.
enum class Selected { kFound, kGone, kAbandoned };
// Under the data file's lock (the caller takes it): the record at the
// entry's place when its line is still the one listed, else the nearest
// record with that very line, whose place then becomes the entry's. kGone
// when no record has it; the record read is given in `record`.
Selected FindSelected(Machine& m, SelectedFormat& selected, FormatRecord& record);

// Asks a question answered by a typed line (echoed, ended by Enter) at row,
// column in black on light grey until the answer is "Y" or "N"; returns it.
std::string AskYesNoLine(Machine& m, int row, int column, std::string_view question);
// The prompt above the name entry, on row 22.
void ShowNamePrompt(Machine& m);
// The name entry of the save dialog: a field of 20 on row 23 from column 30;
// returns the typed name without outer blanks, never empty.
std::string InputFormatName(Machine& m);
// The hint line of the recall list and the action menu.
void DrawRecallHint(Machine& m);
// The name the recall list shows for a record.
std::string DisplayedName(const WorksheetFormat& format);

void RecallList(Machine& m);
void FormatActionMenu(Machine& m, SelectedFormat& selected);
void ViewFormat(Machine& m, SelectedFormat& selected);
void RenameFormat(Machine& m, SelectedFormat& selected);
void DeleteFormat(Machine& m, SelectedFormat& selected);
// The sort box; flag 1 when the user left it with Esc.
void SortFormats(Machine& m, std::int16_t& flag);
// The sort itself, after the user confirmed it.
void SortFormatFile(Machine& m, SortKey key);
void PrintFormatList(Machine& m);
