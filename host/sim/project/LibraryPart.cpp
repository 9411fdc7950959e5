/*
 * Parses the text form of a library part line by line into a LibraryPart, and reads that text from
 * a file. Each line that is not blank or a comment is a key and a value, split at the first colon.
 * Param lines go through ParseParam and ParseType, and each fills one Param, kept in file order.
 * The part is built in a local and moved out only once the whole text passes, so on failure the
 * caller's part keeps its old contents.
 */
#include "sim/project/LibraryPart.hpp"

#include <fstream>
#include <sstream>

namespace sim {

namespace {

std::string Trim(const std::string& s) {
    // Carriage returns are stripped too: the file is read in binary mode, so lines ending in CR LF
    // keep the CR.
    std::size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return std::string();
    std::size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

bool ParseNumber(const std::string& text, double* value) {
    std::istringstream in(text);
    in >> *value;
    // Succeeds only when the whole text is one number: "1.5" passes, "1.5m" fails because reading
    // stops before the end, and an empty text fails.
    return !in.fail() && in.eof();
}

// "RealNum[2x3]" → type RealNum, array 2 x 3.
bool ParseType(const std::string& word, Param* p, std::string* error) {
    std::string typeName = word;
    std::size_t bracket = word.find('[');
    if (bracket != std::string::npos) {
        if (word.back() != ']') {
            *error = "bad array shape '" + word + "'";
            return false;
        }
        typeName = word.substr(0, bracket);
        // The shape lies between '[' and the closing ']': for "RealNum[2x3]" it is "2x3", read as
        // 2 rows and 3 columns; zero rows, as in "[0x3]", are allowed.
        std::string shape = word.substr(bracket + 1, word.size() - bracket - 2);
        std::size_t x = shape.find('x');
        double rows = 0, cols = 0;
        if (x == std::string::npos || !ParseNumber(shape.substr(0, x), &rows) ||
            !ParseNumber(shape.substr(x + 1), &cols) || rows < 0 || cols < 0 || rows > 100000 || cols > 100) {
            *error = "bad array shape '" + word + "'";
            return false;
        }
        p->isArray = true;
        p->dim1 = static_cast<Int32>(rows);
        p->dim2 = static_cast<Int32>(cols);
    }
    bool ok = false;
    p->type = ParamTypeFromName(typeName, &ok);
    if (!ok)
        *error = "unknown parameter type '" + typeName + "'";
    return ok;
}

bool ParseParam(const std::string& value, Param* p, std::string* error) {
    std::istringstream in(value);
    std::string typeWord;
    if (!(in >> p->name >> typeWord)) {
        *error = "a parameter needs a name and a type";
        return false;
    }
    if (p->name.size() >= 32) {
        *error = "parameter name longer than 31 characters";
        return false;
    }
    if (!ParseType(typeWord, p, error))
        return false;
    // A single String keeps the rest of the line, inner spaces included, rather than splitting it
    // into words.
    if (p->type == APIParT_CString && !p->isArray) {
        std::string rest;
        std::getline(in, rest);
        p->text = Trim(rest);
        return true;
    }
    std::vector<double> numbers;
    std::string word;
    while (in >> word) {
        double v = 0;
        if (!ParseNumber(word, &v)) {
            *error = "bad number '" + word + "'";
            return false;
        }
        numbers.push_back(v);
    }
    if (p->isArray) {
        // ParseType bounds the dimensions to 100000 by 100, so the product fits.
        std::size_t wanted = static_cast<std::size_t>(p->dim1) * static_cast<std::size_t>(p->dim2);
        if (numbers.size() != wanted) {
            *error = "array " + p->name + " needs " + std::to_string(wanted) + " values";
            return false;
        }
        p->values = numbers;
    } else {
        if (numbers.size() > 1) {
            *error = "parameter " + p->name + " takes one value";
            return false;
        }
        // A scalar takes at most one value and is 0 when given none.
        p->real = numbers.empty() ? 0.0 : numbers[0];
    }
    return true;
}

} // namespace

bool ParseLibraryPart(const std::string& text, LibraryPart* part, std::string* error) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    LibraryPart result;
    std::string reason;
    auto fail = [&](const std::string& why) {
        if (error != nullptr)
            *error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        std::string t = Trim(line);
        if (t.empty() || t[0] == '#')
            continue;
        // The split is at the first colon, so a value may itself contain colons.
        std::size_t colon = t.find(':');
        if (colon == std::string::npos)
            return fail("expected 'key: value'");
        std::string key = Trim(t.substr(0, colon));
        std::string value = Trim(t.substr(colon + 1));
        // A repeated unique-id, name, kind or size replaces the earlier value, while each param
        // line adds one more parameter.
        if (key == "unique-id") {
            result.uniqueId = value;
        } else if (key == "name") {
            result.name = value;
        } else if (key == "kind") {
            if (value != "object" && value != "libglobal")
                return fail("kind must be object or libglobal");
            result.kind = value;
        } else if (key == "size") {
            std::istringstream s(value);
            if (!(s >> result.a >> result.b))
                return fail("size needs two numbers");
        } else if (key == "param") {
            Param p;
            if (!ParseParam(value, &p, &reason))
                return fail(reason);
            result.params.push_back(std::move(p));
        } else {
            return fail("unknown key '" + key + "'");
        }
    }
    // Checked only after the last line, so the unique-id may appear anywhere in the file.
    if (result.uniqueId.empty())
        return fail("no unique-id");
    *part = std::move(result);
    return true;
}

bool ReadLibraryPartFile(const std::string& path, LibraryPart* part, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error != nullptr)
            *error = "cannot read " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (!ParseLibraryPart(text.str(), part, error)) {
        if (error != nullptr)
            *error = path + ": " + *error;
        return false;
    }
    // Set only after a successful parse; the library index is not given here.
    part->file = path;
    return true;
}

} // namespace sim
