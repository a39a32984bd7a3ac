// The writers' shared output path, the JSON writer and the writer factory.
#include "libmods/KelUtil/json/writer.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "cli/CtUtil/CtPrint/CtPrint.h"
#include "libmods/KelUtil/FileIO.h"
#include "libmods/KelUtil/FileIO/UserFileWriter.h"
#include "libmods/KelUtil/Keyboard.h"
#include "libmods/KelUtil/json/numtext.h"
#include "libmods/KelUtil/json/xmlencode.h"

namespace json {

namespace {

const size_t kCacheMax = sizeof(Writer::string_buff) - 1;  // 2,047 characters
const size_t kPieceMax = 4096;                              // formatted piece buffer

const char kLegacyMessage[] = "Legacy Message";
const char kBeginTable[] = "Begin Table";
const char kEndTable[] = "End Table";

// First lines of the joined JSON output, and the separator and end after a document.
const char kJsonHead[] = "{\n\"Controllers\":[\n";
const char kJsonSeparator[] = ",\n";
const char kJsonTail[] = "\n]\n}\n";

} // namespace

// ---------------------------------------------------------------------------
// Printing a document

template <typename ElementTypeT>
int Writer::WriteRoot(const ElementTypeT& element)
{
    Writer* writer = WriterFactory::getWriter();
    outstr.clear();
    document_failed = false;
    if (writer != nullptr)
        writer->Write_i(element);
    pageprint();
    outstr.clear();
    return document_failed ? -1 : 0;
}

int Writer::Write(const Object& object) { return WriteRoot(object); }
int Writer::Write(const UnknownElement& element) { return WriteRoot(element); }
int Writer::Write(const Array& array) { return WriteRoot(array); }
int Writer::Write(const Number& number) { return WriteRoot(number); }
int Writer::Write(const RealNumber& number) { return WriteRoot(number); }
int Writer::Write(const String& string) { return WriteRoot(string); }
int Writer::Write(const Boolean& boolean) { return WriteRoot(boolean); }
int Writer::Write(const Null& null) { return WriteRoot(null); }

int Writer::pageprint()
{
    int rc = 0;
    if (WriterFactory::getWriterType() == WriterFactory::JSONWriter)
    {
        // The wrapper goes out as it is; the documents are escaped for the
        // envelope (or go unescaped into the output file, like all file text).
        if (g_lCtMgmtCtrlCntIndex == g_lCtMgmtCtrlCnt)
            emit(kJsonHead, sizeof(kJsonHead) - 1, false);
        emit(outstr, true);
        outstr.clear();
        if (g_lCtMgmtCtrlCntIndex != 0)
            --g_lCtMgmtCtrlCntIndex;
        if (g_lCtMgmtCtrlCntIndex != 0)
            emit(kJsonSeparator, sizeof(kJsonSeparator) - 1, false);
        else
            emit(kJsonTail, sizeof(kJsonTail) - 1, false);
    }
    // Whatever the writer, nothing stays in the cache after a document.
    if (flush_string_buff() != 0)
        rc = -1;
    return rc;
}

// ---------------------------------------------------------------------------
// Writing text

int Writer::puts(const char* str)
{
    if (str == nullptr)
        return 0;
    const size_t len = std::strlen(str);
    cache_text(str, len);
    return static_cast<int>(len);
}

int Writer::printf(const char* format, ...)
{
    if (format == nullptr)
        return 0;
    va_list args;
    va_start(args, format);
    int len = vprintf(format, args);
    va_end(args);
    return len;
}

int Writer::vprintf(const char* format, va_list args)
{
    if (format == nullptr)
        return 0;
    char buf[kPieceMax];
    va_list copy;
    va_copy(copy, args);
    int len = std::vsnprintf(buf, sizeof(buf), format, args);
    if (len < 0)
    {
        va_end(copy);
        return 0;
    }
    if (static_cast<size_t>(len) < sizeof(buf))
    {
        cache_string(buf);
    }
    else
    {
        // A long piece is passed on whole rather than cut.
        std::string big(static_cast<size_t>(len) + 1, '\0');
        std::vsnprintf(&big[0], big.size(), format, copy);
        cache_string(big.c_str());
    }
    va_end(copy);
    return len;
}

void Writer::putchar(char chr)
{
    if (chr == '\0')
        return;
    char buf[2] = {chr, '\0'};
    cache_string(buf);
}

void Writer::putchar(char chr, int count)
{
    if (chr == '\0' || count <= 0)
        return;
    // One run of the character last asked for, kept filled.
    static char run[256];
    static char filled = '\0';
    if (filled != chr)
    {
        std::memset(run, chr, sizeof(run));
        filled = chr;
    }
    size_t left = static_cast<size_t>(count);
    while (left > 0)
    {
        const size_t n = left < sizeof(run) ? left : sizeof(run);
        cache_text(run, n);
        left -= n;
    }
}

// ---------------------------------------------------------------------------
// Output path

void Writer::cache_string(const char* buff)
{
    if (buff == nullptr)
        return;
    cache_text(buff, std::strlen(buff));
}

void Writer::cache_text(const char* text, size_t len)
{
    if (WriterFactory::getWriterType() == WriterFactory::JSONWriter)
    {
        // The JSON document is collected whole so that pageprint can wrap it.
        outstr.append(text, len);
        return;
    }
    emit(text, len, true);
}

void Writer::cacheAppend(char c)
{
    string_buff[string_buff_len++] = c;
    string_buff[string_buff_len] = '\0';
}

void Writer::emit(const char* text, size_t len, bool escape)
{
    if (len == 0)
        return;
    // One cache holds text of one kind only: escaped or as it is.
    if (string_buff_len > 0 && string_buff_raw == escape)
        flush_string_buff();
    string_buff_raw = !escape;

    if (lines_per_page != 0)
    {
        for (size_t i = 0; i < len; ++i)
        {
            cacheAppend(text[i]);
            if (text[i] == '\n')
                ++lines_done;
            bool pageFull = lines_done >= lines_per_page;
            if (string_buff_len >= kCacheMax || pageFull)
                flush_string_buff();
            if (pageFull)
            {
                std::fflush(stdout);
                Keyboard::getInstance()->getch();
                lines_done = 0;
            }
        }
        return;
    }

    if (string_buff_len + len <= kCacheMax)
    {
        std::memcpy(string_buff + string_buff_len, text, len);
        string_buff_len += static_cast<uint32_t>(len);
        string_buff[string_buff_len] = '\0';
        return;
    }
    size_t pos = 0;
    while (pos < len)
    {
        size_t room = kCacheMax - string_buff_len;
        size_t n = len - pos < room ? len - pos : room;
        std::memcpy(string_buff + string_buff_len, text + pos, n);
        string_buff_len += static_cast<uint32_t>(n);
        string_buff[string_buff_len] = '\0';
        pos += n;
        flush_string_buff();
    }
}

int Writer::flush_string_buff()
{
    if (string_buff_len == 0)
        return 0;
    int rc = 0;
    if (!is_log_file_option_selected)
    {
        if (string_buff_raw)
        {
            std::fwrite(string_buff, 1, string_buff_len, stdout);
        }
        else
        {
            // Kept between flushes, so that its room is made once.
            static std::string escaped;
            escaped.clear();
            xml_encode_append(string_buff, string_buff_len, escaped);
            std::fwrite(escaped.data(), 1, escaped.size(), stdout);
        }
    }
    else
    {
        FileObj = FileIO::getInstance();
        if (fh == nullptr)
            fh = openUserFileForAppend(fileName, true, &outputFileStatus);
        if (fh == nullptr)
        {
            rc = -1;  // the cached text has nowhere to go
        }
        else
        {
            errno = 0;
            if (FileObj->fprintf(fh, "%s", string_buff) < 0 || FileObj->fflush(fh) != 0)
            {
                // Flushed at once so that a full drive is seen here, not at
                // close; the system's reason is kept for the console.
                outputFileStatus = UserFileStatus::fail(UserFileError::WriteFailed, errno != 0 ? errno : EIO);
                DriveFull = true;
                rc = -1;
            }
        }
    }
    // The cache is empty: its text ends at its first byte.
    string_buff[0] = '\0';
    string_buff_len = 0;
    if (rc != 0)
    {
        output_failed = true;
        document_failed = true;
    }
    return rc;
}

void Writer::xml_encode(const char* input, char* output)
{
    json::xml_encode(input, output);
}

// ---------------------------------------------------------------------------
// JSON writer

std::string json_escape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text)
    {
        switch (c)
        {
        case '\b': out += "\\b"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\f': out += "\\f"; break;
        case '\r': out += "\\r"; break;
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        default:
            if (c < 0x20)
            {
                // Device strings can hold junk bytes; JSON admits none raw.
                char buf[8];
                std::snprintf(buf, sizeof(buf), "\\u%04X", c);
                out += buf;
            }
            else
            {
                out.push_back(static_cast<char>(c));
            }
            break;
        }
    }
    return out;
}

void JWriter::writeTabs()
{
    putchar('\t', m_nTabDepth);
}

void JWriter::Write_i(const Object& object)
{
    if (object.Empty())
    {
        putText("{}");
        return;
    }
    putText("{\n");
    ++m_nTabDepth;
    bool written = false;
    for (Object::iterator it = object.Begin(); it != object.End(); ++it)
    {
        const Object::Member& member = *it;
        if (nameIs(member.name, kLegacyMessage) || nameIs(member.name, kBeginTable) ||
            nameIs(member.name, kEndTable))
            continue;
        if (written)
            putText(",\n");
        writeTabs();
        // A trailing ampersand only marks a name for the text writer; the
        // document itself is left as it is.
        const std::string& name = member.name;
        const size_t shown = !name.empty() && name.back() == '&' ? name.size() - 1 : name.size();
        putText("\"");
        writeEscaped(name.data(), shown);
        putText("\" : ");
        Write_i(member.element);
        written = true;
    }
    if (written)
        putText("\n");
    --m_nTabDepth;
    writeTabs();
    putText("}");
}

void JWriter::Write_i(const Array& array)
{
    if (array.Empty())
    {
        putText("[]");
        return;
    }
    putText("[\n");
    ++m_nTabDepth;
    unsigned int remaining = array.Size();
    for (Array::iterator it = array.Begin(); it != array.End(); ++it)
    {
        writeTabs();
        Write_i(*it);
        if (--remaining != 0)
            putText(",");
        putText("\n");
    }
    --m_nTabDepth;
    writeTabs();
    putText("]");
}

void JWriter::writeEscaped(const char* text, size_t len)
{
    // Most texts need no escape: they go out as they are.
    for (size_t i = 0; i < len; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == '"' || c == '\\')
        {
            const std::string escaped = json_escape(std::string(text, len));
            cache_text(escaped.data(), escaped.size());
            return;
        }
    }
    cache_text(text, len);
}

void JWriter::Write_i(const String& string)
{
    putText("\"");
    writeEscaped(string.Value().data(), string.Value().size());
    putText("\"");
}

void JWriter::Write_i(const Number& number)
{
    const bool reading = number.getFlags() == SignedReading;
    int64_t value = number.Value() < 0 && !reading ? 255 : number.Value();
    char buf[kNumberTextMax];
    cache_text(buf, signedText(value, buf));
}

void JWriter::Write_i(const RealNumber& number)
{
    char buf[kNumberTextMax];
    cache_text(buf, unsignedText(number.Value(), buf));
}

void JWriter::Write_i(const Boolean& boolean)
{
    puts(boolean.Value() ? "true" : "false");
}

void JWriter::Write_i(const Null&)
{
    putText("null");
}

// ---------------------------------------------------------------------------
// Writer factory

WriterFactory::WriterFactory(Writer* j, Writer* l, Writer* u)
{
    jwriter = j;
    lwriter = l;
    uwriter = u;
}

Writer* WriterFactory::getWriter()
{
    switch (type)
    {
    case JSONWriter:
        return jwriter;
    case LegacyWriter:
        return lwriter;
    default:
        return uwriter;
    }
}

WriterFactory::WriterType WriterFactory::getWriterType()
{
    return type;
}

void WriterFactory::setWriterType(WriterType writerType)
{
    type = writerType;
}

} // namespace json
