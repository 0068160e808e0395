#include "list/list_texts.h"

#include <iterator>
#include <vector>

#include "text/program_texts.h"

namespace list {
namespace {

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
};
static_assert(std::size(kUtf8) == static_cast<std::size_t>(ListText::kCount));

}  // namespace

const std::string& list_text(ListText id) {
  static const std::vector<std::string> texts = text::cp936_table(kUtf8);
  return texts[static_cast<std::size_t>(id)];
}

}  // namespace list
