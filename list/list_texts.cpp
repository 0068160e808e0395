/*
 * Holds the management window's and report's texts as one UTF-8 table, indexed by the ListText
 * enumerators. The whole table is converted to code page 936 on the first call and kept for the
 * program's lifetime. The numbered overload copies a converted text and puts a number in place of
 * its "{}".
 */
#include "list/list_texts.h"

#include <iterator>
#include <vector>

#include "text/cp936.h"
#include "text/program_texts.h"

namespace list {
namespace {

// Entry order must follow the ListText enumerators exactly, because list_text indexes this array
// by enumerator value. The trailing comment on each entry names its enumerator. Adjacent string
// literals without a comma between them, as in kBatchDeleteQuestion and kDuplicatesChecked, join
// into a single entry.
constexpr const char* kUtf8[] = {
    "●种子改名",                                                    // kRenameLabel
    "●清空列表",                                                    // kClearLabel
    "●批量永久删除",                                                // kBatchDeleteLabel
    "原名：",                                                       // kOldNameCaption
    "新名：",                                                       // kNewNameCaption
    "打开种子",                                                     // kOpenLabel
    "定位种子",                                                     // kLocateLabel
    "永久删除",                                                     // kDeleteLabel
    "种子管理",                                                     // kManageTitle
    "文件名不能为空或长度超过255位！",                              // kBadNameLength
    "文件名中不得含有:\\ / : * ? \" < > | 这几个字符！",            // kForbiddenCharacter
    "种子文件改名失败，请确认该文件未在使用中或者文件是否存在!",    // kRenameFailed
    "★真的要永久的从硬盘上删除种子文件吗，而不是只从列表里删除？",  // kDeleteQuestion
    "警告",                                                         // kDeleteTitle
    "当前没有文件",                                                 // kNoFiles
    "★真的要永久的从硬盘上删除种子文件吗，而不是只从列表里删除？\r\n"
    "点击'是'永久删除; 点击'否'不删除！",                                    // kBatchDeleteQuestion
    "警告！",                                                                // kBatchDeleteTitle
    "种子文件删除完毕，如果种子文件已被BT下载软件载入的话，将删除失败！",    // kBatchDeleteDone
    "是否清空列表项目，注意：清空列表不会删除文件本身，只是不在列表中显示",  // kClearQuestion
    "提示",                                                                  // kClearTitle
    "=======================================================\r\n∞:",         // kReportSeparator
    "种子列表中没有任何文件可生成报表的！请打开文件或点击'自动搜索'",        // kEmptyListReport
    "种子情况报表",                                                          // kReportTitle
    "复制下来",                                                              // kCopyButton
    "另存为文件",                                                            // kSaveButton
    "已成功复制到了剪辑！",                                                  // kCopied
    "文本文件(*.TXT)|*.txt",                                                 // kSaveFilter
    "TXT",                                                                   // kSaveExtension
    "我的种子列表.TXT",                                                      // kSaveProposedName
    "已成功保存为文本文件！",                                                // kSaved
    "保存文件失败，请确认文件被占用或系统问题！",                            // kSaveFailed
    "复制磁力链接",                                                          // kMenuCopyMagnets
    "按种子名称重命名",                                                      // kMenuRenameByName
    "勾选重复的种子",                                                        // kMenuCheckDuplicates
    "已成功复制 {} 个磁力链接到剪贴板！",                                    // kMagnetsCopied
    "没有复制任何磁力链接，所选的种子文件不存在或是无效的种子！",            // kNoMagnetCopied
    "复制到剪贴板失败，请稍后再试！",                                        // kMagnetCopyFailed
    "另有 {} 个文件不存在或是无效的种子，已跳过。",                          // kSkippedNotTorrents
    "将 {} 个种子重命名为种子内的名称？",                             // kRenameByNameQuestion
    "提示",                                                           // kRenameByNameTitle
    "种子重命名完毕！共重命名了 {} 个种子文件。",                     // kRenamedByName
    "{} 个种子文件的名称已是种子内的名称，未改动。",                  // kNamedRightAlready
    "{} 个文件不存在或是无效的种子，未改动。",                        // kNotRenamedNotTorrents
    "{} 个种子文件改名失败，请确认文件未在使用中或者文件是否存在！",  // kRenameByNameFailed
    "{} 个种子已不在列表中，未改动。",                                      // kNoLongerListed
    "已勾选 {} 个重复的种子（与列表中前面的种子相同），"
    "点击种子后可在种子管理中'批量永久删除'。",     // kDuplicatesChecked
    "没有发现重复的种子！",                         // kNoDuplicates
    "{} 个文件不存在或是无效的种子，未参与比较。",  // kNotComparedNotTorrents
};
// This catches a table whose length differs from kCount at compile time. It does not catch two
// entries swapped in order.
static_assert(std::size(kUtf8) == static_cast<std::size_t>(ListText::kCount));

}  // namespace

const std::string& list_text(ListText id) {
  // The function-local static is built once, on the first call, so the conversion cost is paid
  // only then. References returned from it stay valid until the program ends.
  static const std::vector<std::string> texts = text::cp936_table(kUtf8);
  // The id must be below kCount. Passing kCount itself would index one past the end of the table.
  return texts[static_cast<std::size_t>(id)];
}

std::string list_text(ListText id, long long number) {
  // The text is copied so that the shared converted table stays unchanged.
  std::string text = list_text(id);
  // The search runs over the converted bytes. "{}" is plain ASCII, so its bytes are the same as in
  // the UTF-8 source.
  const std::size_t at = text::find(text, "{}");
  // Only the first "{}" is replaced, and a text without one comes back unchanged. For example,
  // kNoDuplicates with 7 stays as it is, while kMagnetsCopied with 3 becomes "已成功复制 3 个磁力链接到剪贴板！".
  // A negative number keeps its minus sign, so -2 gives "-2".
  if (at != text::npos) text.replace(at, 2, std::to_string(number));
  return text;
}

}  // namespace list
