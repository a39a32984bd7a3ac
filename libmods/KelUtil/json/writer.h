// Writer framework: the shared output path (cache, XML escaping, paging, output
// file), the JSON writer, the silent writer and the writer factory.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

#include "libmods/KelUtil/json/elements.h"
#include "libmods/KelUtil/json/stub.h"
#include "libmods/KelUtil/json/visitor.h"

class FileIO;
class FileHandle;

namespace json {

// The length of the text as the C library's string functions see it (up to
// its first NUL), which is what puts(text.c_str()) prints.
inline size_t shownLength(const std::string& text)
{
    return std::char_traits<char>::length(text.c_str());
}

// Abstract base of the writers. All state is static and shared by every writer.
class Writer
{
public:
    // Prints one document through the selected writer and finishes it (pageprint).
    // Returns 0, or -1 when the output file could not be opened or written while
    // the document was printed (its text is then not in the file).
    static int Write(const Object& object);
    static int Write(const UnknownElement& element);
    static int Write(const Array& array);
    static int Write(const Number& number);
    static int Write(const RealNumber& number);
    static int Write(const String& string);
    static int Write(const Boolean& boolean);
    static int Write(const Null& null);

    // Finishes one document: JSON documents are joined into the "Controllers"
    // wrapper, and the cache is flushed. Returns 0, or -1 when a flush to the
    // output file failed.
    static int pageprint();

    // Text into the output path. puts adds no newline and returns the length;
    // printf returns the formatted length; a null text writes nothing.
    static int puts(const char* str);
    static int printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static int vprintf(const char* format, va_list args);
    static void putchar(char chr);              // NUL writes nothing
    static void putchar(char chr, int count);   // count <= 0 writes nothing

    // Takes one piece into the output (JSON accumulator or cache); null writes nothing.
    static void cache_string(const char* buff);
    // The same for len bytes of text.
    static void cache_text(const char* text, size_t len);
    // Empties the cache to standard output (escaped) or to the output file
    // (unescaped). Returns 0, or -1 when the file could not be opened or written.
    static int flush_string_buff();
    // Escaped form for the envelope; output needs 6 * strlen(input) + 1 bytes.
    static void xml_encode(const char* input, char* output);

    static std::string outstr;          // the JSON text of the document being printed
    static char string_buff[2048];      // the output cache, at most 2,047 characters
    static uint32_t string_buff_len;
    static FileIO* FileObj;
    static FileHandle* fh;              // the open output file, null when none
    static uint32_t lines_per_page;     // 0: no paging
    static uint32_t lines_done;         // newlines since the last page break
    static std::string fileName;        // output file of the logfile option
    static bool is_log_file_option_selected;
    // Sticky: set when the output file could not be opened or written; cleared
    // only by the caller that has reported it.
    static bool output_failed;

protected:
    ~Writer() {}

    // A literal text into the output, its length known.
    template <size_t N>
    static void putText(const char (&text)[N])
    {
        cache_text(text, N - 1);
    }
    // A string's text as puts(text.c_str()) prints it.
    static void putString(const std::string& text) { cache_text(text.data(), shownLength(text)); }

    virtual void Write_i(const Object& object) = 0;
    virtual void Write_i(const Array& array) = 0;
    virtual void Write_i(const String& string) = 0;
    virtual void Write_i(const Number& number) = 0;
    virtual void Write_i(const RealNumber& number) = 0;
    virtual void Write_i(const Boolean& boolean) = 0;
    virtual void Write_i(const Null& null) = 0;
    virtual void Write_i(const UnknownElement& unknown) = 0;

private:
    template <typename ElementTypeT>
    static int WriteRoot(const ElementTypeT& element);
    // Takes len bytes into the cache, paging when a page size is set; escape
    // false marks text that goes to standard output as it is (the JSON wrapper).
    static void emit(const char* text, size_t len, bool escape);
    static void emit(const std::string& text, bool escape) { emit(text.data(), text.size(), escape); }
    static void cacheAppend(char c);

    static bool string_buff_raw;        // the cache holds text not to be escaped
    static bool document_failed;        // a flush failed while the current document was printed
};

// A writer that walks the document: each kind a container holds is visited
// and printed through its Write_i; an unknown element visits what it holds.
class VisitingWriter : protected ConstVisitor, public Writer
{
protected:
    ~VisitingWriter() override {}

    using Writer::Write_i;
    void Write_i(const UnknownElement& unknown) override { unknown.Accept(static_cast<ConstVisitor&>(*this)); }

private:
    void Visit(const Array& array) override { Write_i(array); }
    void Visit(const Object& object) override { Write_i(object); }
    void Visit(const Number& number) override { Write_i(number); }
    void Visit(const RealNumber& number) override { Write_i(number); }
    void Visit(const String& string) override { Write_i(string); }
    void Visit(const Boolean& boolean) override { Write_i(boolean); }
    void Visit(const Null& null) override { Write_i(null); }
};

// The JSON writer: TAB-indented members, strings escaped for JSON.
class JWriter : public VisitingWriter
{
public:
    JWriter() : m_nTabDepth(0) {}
    ~JWriter() override {}

private:
    using VisitingWriter::Write_i;
    void Write_i(const Object& object) override;
    void Write_i(const Array& array) override;
    void Write_i(const String& string) override;
    void Write_i(const Number& number) override;
    void Write_i(const RealNumber& number) override;
    void Write_i(const Boolean& boolean) override;
    void Write_i(const Null& null) override;

    void writeTabs();
    // The text escaped for a JSON string literal, into the output.
    void writeEscaped(const char* text, size_t len);

    int m_nTabDepth;
};

// The silent writer: prints nothing at all.
class UnknowWriter : public VisitingWriter
{
public:
    ~UnknowWriter() override {}

private:
    void Write_i(const Object&) override {}
    void Write_i(const Array&) override {}
    void Write_i(const String&) override {}
    void Write_i(const Number&) override {}
    void Write_i(const RealNumber&) override {}
    void Write_i(const Boolean&) override {}
    void Write_i(const Null&) override {}
    void Write_i(const UnknownElement&) override {}
};

// Selection of the run's writer.
class WriterFactory
{
public:
    enum WriterType
    {
        UnKnownWriter = 0,  // silent writer
        JSONWriter = 1,
        LegacyWriter = 2    // text writer
    };

    // Records the three writers (null stays null).
    WriterFactory(Writer* j, Writer* l, Writer* u);

    // The writer for type: JSON, text, or the silent one for any other value;
    // null when that writer was never registered.
    static Writer* getWriter();
    static WriterType getWriterType();
    static void setWriterType(WriterType writerType);

    static WriterType type;
    static Writer* jwriter;
    static Writer* lwriter;
    static Writer* uwriter;
};

// Whether a member's name is the given text (its length compared first).
template <size_t N>
inline bool nameIs(const std::string& name, const char (&text)[N])
{
    return name.size() == N - 1 && name.compare(0, N - 1, text, N - 1) == 0;
}

// A string escaped for a JSON string literal (without the quotes): the named
// escapes of JSON, and \u00XX for every other byte below 0x20.
std::string json_escape(const std::string& text);

} // namespace json
