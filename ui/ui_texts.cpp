/*
 * Holds every text of the program's windows as a UTF-8 literal, one per UiText value and in the
 * enum's order, and hands each out in code page 936. The table is converted in one pass on the
 * first call to ui_text and kept for the rest of the run, so each later call is only an index into
 * that vector and the references it returns stay valid. The static_assert ties the table's length
 * to UiText::kCount, so adding an enumerator without its text, or a text without its enumerator,
 * stops the build.
 */
#include "ui/ui_texts.h"

#include <iterator>
#include <vector>

#include "text/program_texts.h"

namespace shell {
namespace {

// An entry is matched to its UiText value by position alone, and the trailing comment on each line
// names the enumerator it must line up with. A text written over several lines, such as
// kAllDrivesNotice, is still one entry, because the compiler joins adjacent literals, and its \r\n
// breaks are part of the text.
constexpr const char* kUtf8[] = {
    "MorvaleBT种子管理器-Brannock(原ZEPHO) 作者:MorvaleBT开发组",  // kWindowTitle
    "MorvaleBT 种子管理器",                                       // kFaceTitle
    "×",                                                          // kClose
    "－",                                                         // kMinimise
    "V 2.0",                                                      // kVersionMark
    "软件主页",                                                   // kHomeLabel
    "提交建议",                                                   // kSuggestLabel
    "▽种子列表",                                                  // kNavList
    "▽搜索的结果",                                                // kNavResults
    "▽本地搜索",                                                  // kNavLocalSearch
    "▽关于软件",                                                  // kNavAbout
    "Morvale系列软件",                                            // kNavSeries
    "请稍后，正在创建报表：",                                     // kReportLabel
    "停止..",                                                     // kStopLabel
    "打开种子",                                                   // kOpenCaption
    "搜索种子",                                                   // kDiskSearchCaption
    "生成报表",                                                   // kReportCaption
    "实用工具",                                                   // kToolsCaption
    "请输入搜索内容...",                                          // kSearchBoxPlaceholder
    "搜索",                                                       // kSearchButtonCaption
    "搜索帮助",                                                   // kSearchHelpLink
    "全盘搜索",                                                   // kAllDrives
    "指定盘号",                                                   // kOneDrive
    "发现当面列表框内有数据,是否清除后再搜索新的？",              // kClearListQuestion
    "正在搜索请稍后...",                                          // kSearchStarting
    // kAllDrivesNotice
    "全盘搜索会根据您的磁盘大小和读写速度来决定搜索用时，请耐心等待!\r\n"
    "您可以随时点击下面的停止按钮来终止搜索",
    "用户停止了搜索！",                                           // kSearchStoppedByUser
    "搜索结束...",                                                // kSearchEnded
    ":盘 共找到:",                                                // kDriveFoundTotal
    "共找到:",                                                    // kFoundTotal
    " 个种子",                                                    // kTorrentsCount
    "正在搜索",                                                   // kSearchingDrive
    "盘 找到了：",                                                // kDriveFoundSoFar
    " KB",                                                        // kFoundSizeSuffix
    "种子列表中没有任何文件！请打开文件或点击'自动搜索'",         // kNoRowsToSearch
    "您没有输入要搜索的内容或内容太短！",                         // kSearchWordTooShort
    "请输入想搜索的内容",                                         // kSearchWordMissing
    "已搜索到：",                                                 // kResultCountStart
    " 个种子内含有您搜索的内容！双击定位种子位置。",              // kResultCountEnd
    "没有包含您搜索文字的种子文件！",                             // kNothingFound
    "种子名称",                                                   // kColumnName
    "目前位置(路径)",                                             // kColumnLocation
    "大小(KB)",                                                   // kColumnSize
    "愿广大BT爱好者继续发扬BT的共享精神",                         // kMotto
    "互动页面",                                                   // kLinksHeading
    "软件主页",                                                   // kHomeLink
    "使用说明",                                                   // kManualLink
    "意见提交",                                                   // kFeedbackLink
    "Morvale系列软件",                                            // kSeriesLink
    "联系作者QQ",                                                 // kContactLink
    "软件定做 请点击",                                            // kCustomLink
    "tools",                                                      // kToolsPageTitle
    "Morvale提示",                                                // kPromptTitle
    // kLocalSearchHelp
    "用BT的都知道，往往种子的文件名和下载内容是不一样的，种子文件名可能会是校验码或时间。\r\n"
    "这样就无法根据文件名来搜索内容了，只能用BT软件打开并下载这个软件才能知道内容\r\n"
    "本软件有一个强大的种子内容搜索功能，不用打开BT软件就能从硬盘中的'茫茫种海'中里搜索出内容。"
    "\r\n\r\n"
    "比如你想搜索下有没有下载过'新少林寺'这部电影 就输入 '新少林寺' 然后点搜索,"
    "而不用输入种子文件名。",
    // kSearchHelp
    "本软件有一个强大的种子内容搜索功能(传统的文件搜索是搜索的文件名称而不是文件内容)，"
    "不用打开BT软件就能从硬盘中的'茫茫种海'中里搜索出内容。\r\n\r\n"
    "比如你想搜索下有没有下载过'新少林寺'这部电影 就输入 '新少林寺' 然后点搜索,"
    "而不用输入种子文件名。",
    "请选择欲打开的文件(可多选)：",  // kOpenDialogTitle
    "种子文件(*.torrent)|*.torrent",  // kOpenDialogFilter
    "KB",                             // kSizeSuffix
    "撤消(&U)",                       // kMenuUndo
    "剪切(&T)",                       // kMenuCut
    "复制(&C)",                       // kMenuCopy
    "粘贴(&P)",                       // kMenuPaste
    "删除(&D)",                       // kMenuDelete
    "全选(&A)",                       // kMenuSelectAll
};
// Only the counts are compared here, so two entries swapped inside the table still compile and
// show each other's text. Inserting a text in the middle shifts every later one unless its
// enumerator is inserted at the same place.
static_assert(std::size(kUtf8) == static_cast<std::size_t>(UiText::kCount));

}  // namespace

// The id goes straight to operator[] with no bounds check, so it must be one of the enumerators
// before kCount.
const std::string& ui_text(UiText id) {
  // The conversion from kUtf8 runs on the first call only. C++ runs a function-local static's
  // initialiser exactly once, even when several threads reach it at the same moment.
  static const std::vector<std::string> texts = text::cp936_table(kUtf8);
  // The reference points into the static vector, so a caller may keep it for the whole run without
  // copying.
  return texts[static_cast<std::size_t>(id)];
}

}  // namespace shell
