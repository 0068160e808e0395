// The tools page driven through the real program: a link pasted into the input box and
// decoded by the button, the message for an empty box, a multi-megabyte link and its
// address held whole, and a 10 MB paste that the window survives while it works.
#include <gtest/gtest.h>

#include <string>

#include "platform/codepage.h"
#include "tests/base64_encode.h"
#include "tests/gui/fixture.h"
#include "tools/link_decoder.h"

namespace gui {
namespace {

namespace id = shell::id;

// A thunder link: the address in code page 936 between the two-byte markers, in base64.
std::wstring thunder_link(const std::wstring& address) {
  const std::string payload = "AA" + platform::wide_to_cp936(address) + "ZZ";
  return L"thunder://" + wide(testing_support::base64_encode(payload));
}

class ToolsPageTest : public ProgramTest {
 protected:
  void SetUp() override {
    start();
    click(control(id::kToolsButton));
    ASSERT_TRUE(page_shows(4));
  }

  // Replaces the input box's text with `text`, through the clipboard and Ctrl+V as a
  // person pastes.
  void paste_into_input(const std::wstring& text) {
    ASSERT_TRUE(set_clipboard_text(text));
    select_input();
    keys({VK_CONTROL, 'V'});
  }

  // Selects the whole input box with the keys, which come in order after the click (a
  // message sent to select would overtake the click, which then moves the caret).
  void select_input() {
    HWND input = control(id::kLinkInput);
    click(input);
    ASSERT_TRUE(wait_until([&] { return focus_in_thread_of(main_) == input; }));
    keys({VK_CONTROL, VK_HOME});
    keys({VK_CONTROL, VK_SHIFT, VK_END});
  }

  std::wstring output() const { return text_of(control(id::kLinkOutput)); }

  void expect_no_link_message() {
    HWND box = wait_dialog(program_->pid());
    ASSERT_NE(box, nullptr) << "no message box";
    const MessageBoxTexts texts = read_message_box(box);
    EXPECT_EQ(utf8(texts.title), "信息：");
    EXPECT_EQ(utf8(texts.text), "没有输入任何地址，请填入内容后再试。");
    EXPECT_FALSE(texts.icon);
    ASSERT_TRUE(answer(box, IDOK));
  }
};

TEST_F(ToolsPageTest, PastedLinkIsDecodedAndAnEmptyBoxAsksForOne) {
  EXPECT_EQ(utf8(text_of(control(id::kToolsCaption))),
            "下载地址解密：可以将迅雷、快车、QQ旋风、fs2you的加密下载地址格式转为普通的下载地址！"
            "\r\n");
  EXPECT_EQ(utf8(text_of(control(id::kLinkInput))), "这里填入待解密的地址");
  EXPECT_EQ(utf8(text_of(control(id::kDecodeButton))), "转到普通地址");
  save_screenshot(main_, L"tools-page");

  // The initial prompt is no link.
  click(control(id::kDecodeButton));
  expect_no_link_message();
  EXPECT_EQ(output(), L"");

  const std::wstring address = L"http://dl.example.cn/电影/第一集.mkv";
  paste_into_input(thunder_link(address) + L"/");
  ASSERT_TRUE(wait_until([&] { return text_of(control(id::kLinkInput)).size() > 40; }));
  click(control(id::kDecodeButton));
  ASSERT_TRUE(wait_until([&] { return output() == address; })) << utf8(output());
  save_screenshot(main_, L"tools-page-decoded");

  // A link pasted from a text that wrapped it keeps its line breaks, which decoding
  // removes, and the spaces that came with them.
  const std::wstring wrapped = L"qqdl://aHR0cDovL3dyYXBw\r\n  ZWQuZXhhbXBsZS5jbi9h\r\nLnppcA==";
  paste_into_input(wrapped);
  ASSERT_TRUE(wait_until([&] { return text_of(control(id::kLinkInput)) == wrapped; }))
      << utf8(text_of(control(id::kLinkInput)));
  click(control(id::kDecodeButton));
  ASSERT_TRUE(wait_until([&] { return output() == L"http://wrapped.example.cn/a.zip"; }))
      << utf8(output());

  // An emptied box asks again, and the output keeps the last address.
  HWND input = control(id::kLinkInput);
  select_input();
  keys({VK_DELETE});
  ASSERT_TRUE(wait_until([&] { return text_of(input).empty(); }));
  click(control(id::kDecodeButton));
  expect_no_link_message();
  EXPECT_EQ(output(), L"http://wrapped.example.cn/a.zip");
}

TEST_F(ToolsPageTest, MultiMegabyteLinkAndItsAddressAreHeldWholeAndCopy) {
  // Numbered parts show any piece of either text lost, doubled or moved.
  std::wstring address = L"http://big.example.cn/";
  for (int part = 0; address.size() < 1'500'000; ++part)
    address += L"第" + std::to_wstring(part) + L"集/";
  std::wstring link = thunder_link(address);
  // Line breaks of a text that wrapped the link, near its start, middle and end.
  for (const std::size_t at : {link.size() - 7, link.size() / 2, std::size_t{100}})
    link.insert(at, L"\r\n");
  const std::wstring expected =
      platform::cp936_to_wide(tools::decode_download_link(platform::wide_to_cp936(link)));
  ASSERT_TRUE(expected == address) << "the link does not carry the address";

  paste_into_input(link);
  HWND input = control(id::kLinkInput);
  ASSERT_TRUE(wait_until(
      [&] {
        return ::SendMessageW(input, WM_GETTEXTLENGTH, 0, 0) == static_cast<LRESULT>(link.size());
      },
      std::chrono::milliseconds(60000)));
  EXPECT_TRUE(text_of(input) == link) << "the input box does not hold the pasted link";
  save_screenshot(main_, L"tools-page-long-link");

  click(control(id::kDecodeButton));
  HWND output_box = control(id::kLinkOutput);
  ASSERT_TRUE(wait_until(
      [&] {
        return ::SendMessageW(output_box, WM_GETTEXTLENGTH, 0, 0) ==
               static_cast<LRESULT>(expected.size());
      },
      std::chrono::milliseconds(120000)));
  EXPECT_TRUE(output() == expected) << "the output box does not hold the whole address";
  EXPECT_TRUE(text_of(input) == link) << "decoding changed the input box";

  // The address can be selected and copied out of its box with the keys.
  ASSERT_TRUE(set_clipboard_text(L"-"));
  click(output_box);
  ASSERT_TRUE(wait_until([&] { return focus_in_thread_of(main_) == output_box; }));
  keys({VK_CONTROL, 'A'});
  keys({VK_CONTROL, 'C'});
  ASSERT_TRUE(wait_until([&] { return clipboard_text().size() == expected.size(); }));
  EXPECT_TRUE(clipboard_text() == expected) << "the copied address is not the whole address";
}

TEST_F(ToolsPageTest, TenMegabytePasteIsDecodedWhileTheWindowStaysResponsive) {
  const std::wstring address = L"http://big.example.cn/" + std::wstring(7'500'000, L'a');
  const std::wstring link = thunder_link(address);
  ASSERT_GT(link.size(), 10'000'000u);
  paste_into_input(link);
  HWND input = control(id::kLinkInput);
  ASSERT_TRUE(wait_until(
      [&] {
        return ::SendMessageW(input, WM_GETTEXTLENGTH, 0, 0) == static_cast<LRESULT>(link.size());
      },
      std::chrono::milliseconds(120000)));

  click(control(id::kDecodeButton));
  // While the decoder works, MainWindow keeps answering messages. Only the first message
  // sent can be answered before the click is handled; the others are answered before the
  // output is there only if the decoder dispatches. The time allowed is generous, for a
  // loaded machine.
  int answered_while_decoding = 0;
  HWND output_box = control(id::kLinkOutput);
  const auto decoded = [&] {
    return ::SendMessageW(output_box, WM_GETTEXTLENGTH, 0, 0) ==
           static_cast<LRESULT>(address.size());
  };
  ASSERT_TRUE(wait_until(
      [&] {
        DWORD_PTR result = 0;
        const bool answered =
            ::SendMessageTimeoutW(main_, WM_NULL, 0, 0, SMTO_NORMAL, 8000, &result) != 0;
        EXPECT_TRUE(answered) << "MainWindow did not answer";
        if (!answered) return true;
        if (decoded()) return true;
        ++answered_while_decoding;
        return false;
      },
      std::chrono::milliseconds(180000)));
  EXPECT_TRUE(decoded());
  EXPECT_GE(answered_while_decoding, 3);
  EXPECT_EQ(output().substr(0, 30), address.substr(0, 30));
}

}  // namespace
}  // namespace gui
