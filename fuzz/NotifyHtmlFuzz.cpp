// NotifyHtmlFuzz.cpp: arbitrary text as a notification bubble's HTML body.
//
// The body goes through the parser, the plain-text and choice views and the
// layout on a memory DC of a headless device. Beyond not crashing: the text
// codec is a fixed point after one round trip, and every choice the layout
// places answers a tap on its own centre.
#include "fuzz/FuzzTargets.h"

#include "platform/host/Device.h"
#include "platform/host/NotificationMarkup.h"
#include "platform/shell/notify/BubbleDocument.h"
#include "platform/shell/notify/BubbleLayout.h"
#include "platform/shell/notify/DesktopTwin.h"
#include "platform/text/Encoding.h"

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>

namespace bt::fuzz {

namespace {

constexpr const char* kTarget = "notify_html";

namespace notify = shell::notify;

struct LayoutContext {
    LayoutContext()
    {
        host::Device::install(std::make_unique<host::Host>(), host::Profile{});
        LOGFONTW lf{};
        GetObject(GetStockObject(SYSTEM_FONT), sizeof(lf), &lf);
        style.normal = CreateFontIndirect(&lf);
        lf.lfWeight = FW_BOLD;
        style.bold = CreateFontIndirect(&lf);
        lf.lfWeight = FW_NORMAL;
        lf.lfUnderline = TRUE;
        style.link = CreateFontIndirect(&lf);
        style.paragraphGap = 4;
        style.buttonPadX = 8;
        style.buttonPadY = 3;
        dc = CreateCompatibleDC(nullptr);
    }

    notify::BodyStyle style;
    HDC dc = nullptr;
};

// Built once: every input lays out on the same device and fonts.
LayoutContext& layoutContext()
{
    static LayoutContext context;
    return context;
}

void checkCodec(std::string_view bytes)
{
    std::u16string units(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i])
                                         | static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    }
    const std::u16string once = text::utf16FromUtf8(text::utf8FromUtf16(units));
    if (text::utf16FromUtf8(text::utf8FromUtf16(once)) != once) {
        violated(kTarget, "UTF-16 to UTF-8 and back changes text that already went through once");
    }
    const std::string utf8(bytes);
    const std::string clean = text::utf8FromUtf16(text::utf16FromUtf8(utf8));
    if (text::utf8FromUtf16(text::utf16FromUtf8(clean)) != clean) {
        violated(kTarget, "UTF-8 to UTF-16 and back changes text that already went through once");
    }
    const std::string escaped = host::escapeNotificationMarkup(clean);
    if (escaped.find_first_of("<>") != std::string::npos) {
        violated(kTarget, "escapeNotificationMarkup leaves a tag character");
    }
}

void checkLayout(const notify::BubbleDocument& document, int width)
{
    LayoutContext& context = layoutContext();
    const notify::BubbleLayout layout = notify::BubbleLayout::build(document, context.dc, context.style, width);
    for (const notify::Piece& piece : layout.pieces()) {
        if (!piece.command || piece.rect.right <= piece.rect.left || piece.rect.bottom <= piece.rect.top) {
            continue;
        }
        const POINT centre{(piece.rect.left + piece.rect.right) / 2, (piece.rect.top + piece.rect.bottom) / 2};
        const auto hit = layout.choiceAt(centre);
        if (!hit || *hit >= layout.pieces().size() || !layout.pieces()[*hit].command) {
            violated(kTarget, "a placed choice does not answer a tap on its centre");
        }
    }
    layout.paint(context.dc, context.style, layout.pieces().empty() ? std::nullopt : std::optional<std::size_t>(0));
}

}  // namespace

int notifyHtml(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    // The first byte picks the body's width, the rest is the HTML as UTF-8.
    const int width = 24 + data[0] % 232;
    const std::string_view html(reinterpret_cast<const char*>(data + 1), size - 1);
    checkCodec(html);
    const notify::BubbleDocument document = notify::BubbleDocument::parse(text::utf16FromUtf8(html));
    document.plainText();
    document.choices();
    checkLayout(document, width);
    return 0;
}

}  // namespace bt::fuzz
