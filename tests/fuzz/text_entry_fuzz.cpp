// libFuzzer target: arbitrary bytes typed, composed and set into a text-entry box, in every input
// mode and a few maximum lengths. The text must stay well-formed UTF-8 of the mode's characters
// within the maximum, and a password box must never show its text or composition in clear.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/Ref.h"
#include "engine/text/Utf8.h"
#include "engine/widgets/EditBox.h"

namespace {

using eng::EditBoxInputMode;

const EditBoxInputMode kModes[] = {EditBoxInputMode::Any,       EditBoxInputMode::EmailAddress,
                                   EditBoxInputMode::Numeric,   EditBoxInputMode::PhoneNumber,
                                   EditBoxInputMode::Url,       EditBoxInputMode::Decimal,
                                   EditBoxInputMode::SingleLine};
const int kMaxLengths[] = {0, 1, 4, 16};
const char kPlaceholder[] = "tip";
const std::string kDot = "\xE2\x97\x8F";

void require(bool ok) {
    if (!ok) std::abort();
}

bool wellFormed(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        std::size_t len = eng::utf8SequenceAt(s, i);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

bool modeKeeps(EditBoxInputMode mode, unsigned char c) {
    bool digit = c >= '0' && c <= '9';
    switch (mode) {
        case EditBoxInputMode::Numeric:
            return digit;
        case EditBoxInputMode::Decimal:
            return digit || c == '.';
        case EditBoxInputMode::PhoneNumber:
            return digit || c == '+' || c == '-' || c == '*' || c == '#';
        default:
            return c >= 0x80 || (c >= 0x20 && c != 0x7F);
    }
}

void check(const eng::EditBox* box, EditBoxInputMode mode, int maxLength, bool password) {
    const std::string& text = box->getText();
    require(wellFormed(text));
    require(wellFormed(box->getComposition()));
    std::size_t chars = eng::utf8Length(text);
    require(maxLength <= 0 || chars <= static_cast<std::size_t>(maxLength));
    for (unsigned char c : text) require(modeKeeps(mode, c));
    require(box->getCaret() >= 0 && static_cast<std::size_t>(box->getCaret()) <= chars);
    if (!password) return;
    std::size_t hidden = chars + eng::utf8Length(box->getComposition());
    std::string expected;
    if (hidden == 0) expected = kPlaceholder;
    for (std::size_t i = 0; i < hidden; ++i) expected += kDot;
    require(box->displayedText() == expected);
}

}  // namespace

// Byte 0 picks the mode and the maximum, byte 1 the password flag; then each operation is a byte
// (low 3 bits: what; high 5 bits: how many bytes of text follow, or which key).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    EditBoxInputMode mode = kModes[data[0] % 7];
    int maxLength = kMaxLengths[(data[0] / 7) % 4];
    bool password = data[1] & 1;
    eng::EditBox* box = eng::EditBox::create(eng::Size(380, 82), nullptr);
    box->setFont("Arial", 28);
    box->setPlaceHolder(kPlaceholder);
    box->setMaxLength(maxLength);
    box->setInputMode(mode);
    if (password) box->setInputFlag(eng::EditBoxInputFlag::Password);
    box->beginEditing();
    for (std::size_t pos = 2; pos < size;) {
        uint8_t op = data[pos++];
        std::size_t n = op >> 3;
        std::string piece(reinterpret_cast<const char*>(data + pos), n < size - pos ? n : size - pos);
        switch (op & 7) {
            case 0:
            case 1:
                box->insertText(piece);
                pos += piece.size();
                break;
            case 2:
                box->setComposition(piece, static_cast<int>(n) - 4);
                pos += piece.size();
                break;
            case 3:
                box->setText(piece);
                pos += piece.size();
                break;
            case 4:
            case 5:
                box->editKey(static_cast<eng::EditKey>(n % 7));
                break;
            case 6:
                if (box->isEditing())
                    box->endEditing();
                else
                    box->beginEditing();
                break;
            default:
                box->setMaxLength(maxLength);
                break;
        }
        check(box, mode, maxLength, password);
    }
    box->endEditing();
    eng::AutoreleasePool::current().drain();
    return 0;
}
