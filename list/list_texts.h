// The texts of the management window and the report, in code page 936.
//
// Written once, in UTF-8, in list_texts.cpp and converted on first use, like the program's
// other text tables.
#pragma once

#include <string>

namespace list {

enum class ListText {
  // ManageWindow's labels and captions.
  kRenameLabel,
  kClearLabel,
  kBatchDeleteLabel,
  kOldNameCaption,
  kNewNameCaption,
  kOpenLabel,
  kLocateLabel,
  kDeleteLabel,
  kManageTitle,
  // ManageWindow's messages and their titles.
  kBadNameLength,
  kForbiddenCharacter,
  kRenameFailed,
  kDeleteQuestion,
  kDeleteTitle,
  kNoFiles,
  kBatchDeleteQuestion,
  kBatchDeleteTitle,
  kBatchDeleteDone,
  kClearQuestion,
  kClearTitle,
  // The report.
  kReportSeparator,
  kEmptyListReport,
  kReportTitle,
  kCopyButton,
  kSaveButton,
  kCopied,
  kSaveFilter,
  kSaveExtension,
  kSaveProposedName,
  kSaved,
  kSaveFailed,
  // The torrent list's menu of collection tools; "{}" stands for a number.
  kMenuCopyMagnets,
  kMenuRenameByName,
  kMenuCheckDuplicates,
  kMagnetsCopied,
  kNoMagnetCopied,
  kMagnetCopyFailed,
  kSkippedNotTorrents,
  kRenameByNameQuestion,
  kRenameByNameTitle,
  kRenamedByName,
  kNamedRightAlready,
  kNotRenamedNotTorrents,
  kRenameByNameFailed,
  kNoLongerListed,
  kDuplicatesChecked,
  kNoDuplicates,
  kNotComparedNotTorrents,
  kCount
};

const std::string& list_text(ListText id);

// The text with its "{}" replaced by the number.
std::string list_text(ListText id, long long number);

}  // namespace list
