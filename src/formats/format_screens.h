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

// The entry chosen in the recall list: the name as the list shows it and the
// record's place in the file. An entry whose stored name is empty (shown as
// "UnNamed") or cannot be found by its shown name is acted on by its place.
struct SelectedFormat {
  std::string name;
  std::int32_t recordIndex = -1;
  bool byIndex = false;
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
// Whether the record read is the one the entry stands for.
bool IsSelected(const SelectedFormat& selected, const FormatRecord& record, std::int32_t index);

void RecallList(Machine& m);
void FormatActionMenu(Machine& m, const SelectedFormat& selected);
void ViewFormat(Machine& m, const SelectedFormat& selected);
void RenameFormat(Machine& m, const SelectedFormat& selected);
void DeleteFormat(Machine& m, const SelectedFormat& selected);
// The sort box; flag 1 when the user left it with Esc.
void SortFormats(Machine& m, std::int16_t& flag);
// The sort itself, after the user confirmed it.
void SortFormatFile(Machine& m, SortKey key);
void PrintFormatList(Machine& m);
