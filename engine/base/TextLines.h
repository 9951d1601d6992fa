// Steps through a text file's lines: a line ends with LF or CR LF, and the last may end with neither.
#pragma once

#include <cstddef>
#include <string>

namespace eng {

class TextLines {
public:
    explicit TextLines(const std::string& text) : text_(text) {}

    // The next line as [begin, end) of the text, its line end left out; false past the last line.
    bool next(std::size_t& begin, std::size_t& end) {
        if (pos_ >= text_.size()) return false;
        std::size_t stop = text_.find('\n', pos_);
        if (stop == std::string::npos) stop = text_.size();
        begin = pos_;
        end = stop;
        if (end > begin && text_[end - 1] == '\r') --end;
        pos_ = stop + 1;
        return true;
    }

    // The next line as a copy.
    bool next(std::string& line) {
        std::size_t begin = 0, end = 0;
        if (!next(begin, end)) return false;
        line.assign(text_, begin, end - begin);
        return true;
    }

private:
    const std::string& text_;
    std::size_t pos_ = 0;
};

}  // namespace eng
