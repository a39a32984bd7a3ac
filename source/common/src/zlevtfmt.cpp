// Event descriptions: argument extraction from the event data and the
// library's own formatter for controller print strings. Print strings are
// controller data: they are read here character by character and never
// given to a C-library formatting routine, and every read of event data
// stays inside the event.
#include "source/common/inc/zlevtfmt.h"

#include <stdlib.h>
#include <string.h>

#include "source/common/inc/zlevtlog.h"

namespace {

const char kCannotFormat[] = "Cannot format event, Upgrade Application.";

// Output with the 1023-character cap.
struct Out {
  char* buf;
  U32 len;
  void put(char c) {
    if (len < ZL8_EVENT_DESC_MAX) buf[len++] = c;
  }
  void put(const char* s, U32 n) {
    for (U32 i = 0; i < n; ++i) put(s[i]);
  }
  void pad(char c, U32 n) {
    for (U32 i = 0; i < n; ++i) put(c);
  }
};

struct Spec {
  bool minus = false, plus = false, space = false, hash = false, zero = false;
  U32 width = 0;
  bool hasPrecision = false;
  U32 precision = 0;
  U32 bits = 32;  // integer width chosen by the length modifier
};

// Digits of v in base (lower or upper case) into tmp (at least 24 bytes),
// right-aligned; returns the count.
U32 digits(U64 v, U32 base, bool upper, char* tmp) {
  const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  U32 n = 0;
  char rev[24];
  do {
    rev[n++] = set[v % base];
    v /= base;
  } while (v != 0 && n < sizeof rev);
  for (U32 i = 0; i < n; ++i) tmp[i] = rev[n - 1 - i];
  return n;
}

void emitPadded(Out& o, const Spec& s, const char* body, U32 n) {
  U32 padding = s.width > n ? s.width - n : 0;
  if (!s.minus) o.pad(' ', padding);
  o.put(body, n);
  if (s.minus) o.pad(' ', padding);
}

void emitInteger(Out& o, const Spec& s, char conv, U64 raw) {
  U64 mask = s.bits == 64 ? ~0ull : ((1ull << s.bits) - 1);
  U64 v = raw & mask;
  bool negative = false;
  U32 base = 10;
  if (conv == 'd' || conv == 'i') {
    if (s.bits < 64 && (v >> (s.bits - 1)) & 1u) {
      negative = true;
      v = ((~v) & mask) + 1;  // magnitude of the negative value
    } else if (s.bits == 64 && (v >> 63)) {
      negative = true;
      v = ~v + 1;
    }
  } else if (conv == 'o') {
    base = 8;
  } else if (conv == 'x' || conv == 'X') {
    base = 16;
  }
  char num[24];
  U32 n = (s.hasPrecision && s.precision == 0 && v == 0) ? 0 : digits(v, base, conv == 'X', num);
  U32 zeros = s.hasPrecision && s.precision > n ? s.precision - n : 0;
  if (zeros > ZL8_EVENT_DESC_MAX) zeros = ZL8_EVENT_DESC_MAX;
  char prefix[3];
  U32 p = 0;
  if (conv == 'd' || conv == 'i') {
    if (negative) prefix[p++] = '-';
    else if (s.plus) prefix[p++] = '+';
    else if (s.space) prefix[p++] = ' ';
  } else if (s.hash) {
    if (conv == 'o' && zeros == 0 && (n == 0 || num[0] != '0')) zeros = 1;
    if ((conv == 'x' || conv == 'X') && v != 0) {
      prefix[p++] = '0';
      prefix[p++] = conv;
    }
  }
  U32 total = p + zeros + n;
  U32 padding = s.width > total ? s.width - total : 0;
  if (padding > ZL8_EVENT_DESC_MAX) padding = ZL8_EVENT_DESC_MAX;
  bool zeroPad = s.zero && !s.minus && !s.hasPrecision;
  if (!s.minus && !zeroPad) o.pad(' ', padding);
  o.put(prefix, p);
  if (zeroPad) o.pad('0', padding);
  o.pad('0', zeros);
  o.put(num, n);
  if (s.minus) o.pad(' ', padding);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

U32 readNumber(const char* s, U32 len, U32* pos) {
  U32 v = 0;
  while (*pos < len && isDigit(s[*pos])) {
    if (v < 100000) v = v * 10 + (U32)(s[*pos] - '0');
    ++*pos;
  }
  return v;
}

}  // namespace

U32 fillDescriptionBuffer(char* out, const char* printString, U32 printLength, U8 count, const ZL8_EVENT_ARG* args) {
  const char* fn = __func__;
  Out o{out, 0};
  memset(out, 0, ZL8_EVENT_DESC_MAX + 1);
  if (printString == nullptr) return 0;
  U32 len = 0;
  while (len < printLength && printString[len] != 0) ++len;
  debugLog(ZL8_DBG_DETAIL, "%s: tStr = %.*s", fn, (int)len, printString);
  if (count > ZL8_EVENT_MAX_ARGS) {
    debugLog(ZL8_DBG_ERROR, "%s: Cannot format event, upgrade application", fn);
    o.put(kCannotFormat, sizeof kCannotFormat - 1);
    return o.len;
  }
  U32 next = 0;
  for (U32 i = 0; i < len;) {
    char c = printString[i];
    if (c != '%') {
      o.put(c);
      ++i;
      continue;
    }
    if (i + 1 < len && printString[i + 1] == '%') {
      o.put('%');
      i += 2;
      continue;
    }
    const U32 start = i;
    U32 pos = i + 1;
    Spec s;
    for (; pos < len; ++pos) {
      char f = printString[pos];
      if (f == '-') s.minus = true;
      else if (f == '+') s.plus = true;
      else if (f == ' ') s.space = true;
      else if (f == '#') s.hash = true;
      else if (f == '0') s.zero = true;
      else break;
    }
    bool unsupported = false;
    if (pos < len && printString[pos] == '*') {
      unsupported = true;
      ++pos;
    } else {
      s.width = readNumber(printString, len, &pos);
    }
    if (pos < len && printString[pos] == '.') {
      ++pos;
      s.hasPrecision = true;
      if (pos < len && printString[pos] == '*') {
        unsupported = true;
        ++pos;
      } else {
        s.precision = readNumber(printString, len, &pos);
      }
    }
    if (pos < len) {
      char m = printString[pos];
      if (m == 'h') {
        s.bits = 16;
        ++pos;
        if (pos < len && printString[pos] == 'h') {
          s.bits = 8;
          ++pos;
        }
      } else if (m == 'l') {
        s.bits = 64;
        ++pos;
        if (pos < len && printString[pos] == 'l') ++pos;
      } else if (m == 'j' || m == 'z' || m == 't') {
        s.bits = 64;
        ++pos;
      }
    }
    if (pos >= len) {
      // The string ends inside the conversion: copied as it stands.
      o.put(printString + start, len - start);
      break;
    }
    const char conv = printString[pos];
    const U32 end = pos + 1;
    const bool integer = conv == 'd' || conv == 'i' || conv == 'u' || conv == 'o' || conv == 'x' || conv == 'X' ||
                         conv == 'c';
    if (unsupported || !(integer || conv == 's')) {
      o.put(printString + start, end - start);
      i = end;
      continue;
    }
    i = end;
    if (next >= count) continue;  // no argument left: nothing is printed
    const ZL8_EVENT_ARG& a = args[next++];
    if (conv == 's') {
      if (a.isText) {
        const char* t = a.text ? a.text : "";
        U32 n = (U32)strnlen(t, ZL8_EVENT_TEXT_ARG_SIZE);
        if (s.hasPrecision && s.precision < n) n = s.precision;
        emitPadded(o, s, t, n);
      } else {
        // An integer given to a string conversion prints as a decimal.
        char num[24];
        U32 n = digits(a.value, 10, false, num);
        emitPadded(o, s, num, n);
      }
    } else if (conv == 'c') {
      char ch = a.isText ? (a.text && a.text[0] ? a.text[0] : ' ') : (char)(a.value & 0xFFu);
      emitPadded(o, s, &ch, 1);
    } else {
      // A text given to an integer conversion prints as 0; the formatter
      // never reads memory through an integer value.
      emitInteger(o, s, conv, a.isText ? 0 : a.value);
    }
  }
  out[o.len] = 0;
  return o.len;
}

U32 extractArgs(U8 count, const ZL8_PEL_ARG_MAP* maps, const ZL8_EVENT_DATA_VIEW* event, char* out,
                const char* printString, U32 printLength) {
  const char* fn = __func__;
  const U32 dataSize = event->argDataSize + event->fixedFormatSize;
  const U8* data = event->data;
  ZL8_EVENT_ARG* args = static_cast<ZL8_EVENT_ARG*>(calloc(count ? count : 1, sizeof(ZL8_EVENT_ARG)));
  if (args == nullptr) {
    debugLog(ZL8_DBG_ERROR, "%s: [args] memory allocation failed", fn);
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  U32 textCount = 0, ffCount = 0;
  for (U32 j = 0; j < count; ++j) {
    if (maps[j].argType == 2) ++textCount;
    if (maps[j].argType == 0) ++ffCount;
  }
  char* texts = static_cast<char*>(calloc(textCount ? textCount : 1, ZL8_EVENT_TEXT_ARG_SIZE));
  if (texts == nullptr) {
    debugLog(ZL8_DBG_ERROR, "%s: [tmpStr] memory allocation failed", fn);
    free(args);
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  // The fixed-format region: NUL-terminated strings one after another.
  char* region = nullptr;
  const char** strings = nullptr;
  U32 stringCount = 0;
  const U32 ffSize = event->fixedFormatSize;
  if (ffSize > 0 && data != nullptr) {
    region = static_cast<char*>(calloc(1, ffSize + 1));
    if (region == nullptr) {
      debugLog(ZL8_DBG_ERROR, "%s: [tmp] memory allocation failed", fn);
      free(texts);
      free(args);
      return ZL8_STATUS_MEMORY_ALLOC_FAILED;
    }
    memcpy(region, data + event->argDataSize, ffSize);
    debugHexDump(ZL8_DBG_HEXDUMP, "tmp", region, ffSize);
    if (ffCount > 0) {
      strings = static_cast<const char**>(calloc(ffSize, sizeof(char*)));
      if (strings == nullptr) {
        debugLog(ZL8_DBG_ERROR, "%s: [formatString] memory allocation failed", fn);
        free(region);
        free(texts);
        free(args);
        return ZL8_STATUS_MEMORY_ALLOC_FAILED;
      }
      U32 pos = 0;
      while (pos < ffSize && stringCount < ffSize) {
        strings[stringCount++] = region + pos;
        pos += (U32)strlen(region + pos) + 1;  // region is terminated one past its end
        if (((pos + 3u) & ~3u) >= ffSize) break;
      }
    }
  }
  U32 textIndex = 0;
  for (U32 j = 0; j < count; ++j) {
    const ZL8_PEL_ARG_MAP& m = maps[j];
    debugLog(ZL8_DBG_DETAIL, "%s: ArgType = 0x%x", fn, m.argType);
    debugLog(ZL8_DBG_DETAIL, "%s: Length = 0x%x", fn, m.length);
    debugLog(ZL8_DBG_DETAIL, "%s: StartLocation = 0x%x", fn, m.startLocation);
    ZL8_EVENT_ARG& a = args[j];
    switch (m.argType) {
      case 0:
        a.isText = 1;
        a.text = (strings && m.startLocation < stringCount) ? strings[m.startLocation] : nullptr;
        if (a.text) debugLog(ZL8_DBG_DETAIL, "%s: formatString[pArgMap[j].startLocation] %s", fn, a.text);
        debugLog(ZL8_DBG_DETAIL, "%s: pArgMap[j].startLocation %d", fn, (int)m.startLocation);
        break;
      case 1: {
        a.value = 0;
        U32 n = m.length;
        if ((n == 1 || n == 2 || n == 4 || n == 8) && data && (U32)m.startLocation + n <= dataSize) {
          for (U32 b = 0; b < n; ++b) a.value |= (U64)data[m.startLocation + b] << (8 * b);
        }
        break;
      }
      case 2: {
        char* t = texts + ZL8_EVENT_TEXT_ARG_SIZE * textIndex++;
        U32 n = 0;
        while (n < m.length && n < ZL8_EVENT_TEXT_ARG_SIZE - 1 && data && (U32)m.startLocation + n < dataSize &&
               data[m.startLocation + n] != 0) {
          t[n] = (char)data[m.startLocation + n];
          ++n;
        }
        a.isText = 1;
        a.text = t;
        break;
      }
      case 3:
        debugLog(ZL8_DBG_DETAIL, "BitField argType, yet to implement");
        a.value = 0;
        break;
      default:
        a.value = 0;
        break;
    }
  }
  fillDescriptionBuffer(out, printString, printLength, count, args);
  free(strings);
  free(region);
  free(texts);
  free(args);
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit retVal 0x%x", fn, 0u);
  return 0;
}

U32 fillEventDescription(ZL8_CTRL* pCtrl, const ZL8_EVENT_DATA_VIEW* event, U8* entry, U32* entrySize) {
  const char* fn = __func__;
  memset(entry, 0, 4);
  *entrySize = 4;
  debugLog(ZL8_DBG_DETAIL, "%s: EventCodeKey = 0x%x", fn, event->eventCode);
  if (pCtrl == nullptr || pCtrl->printStringTree == nullptr) {
    debugLog(ZL8_DBG_DETAIL, "%s: No print string table to give events, Exit retVal 0x%x", fn, 0u);
    return 0;
  }
  U16 textLength = 0;
  U8 argCount = 0;
  const U8* argMap = nullptr;
  const char* text = nullptr;
  lookUp(pCtrl, event->eventCode, &textLength, &argCount, &argMap, &text);
  char* desc = reinterpret_cast<char*>(entry + 4);
  U32 n = 0;
  if (argCount > 0) {
    U32 r = extractArgs(argCount, reinterpret_cast<const ZL8_PEL_ARG_MAP*>(argMap), event, desc, text, textLength);
    if (r != 0) {
      debugLog(ZL8_DBG_ERROR, "%s: ExtractArgs for eventCode 0x%x failed", fn, event->eventCode);
      memset(entry, 0, 4);
      return r;
    }
    n = (U32)strnlen(desc, ZL8_EVENT_DESC_MAX);
    U32 printable = 0;
    for (U32 i = 0; i < n; ++i) {
      unsigned char c = (unsigned char)desc[i];
      if (c >= 0x20 && c < 0x7F) ++printable;
      else debugLog(ZL8_DBG_ERROR, "%s: Not a printable character 0x%02x", fn, c);
    }
    debugLog(ZL8_DBG_DETAIL, "%s: Character count %d", fn, (int)printable);
  } else if (textLength > 0 && text != nullptr) {
    // Without arguments the print string is the text as it stands.
    while (n < textLength && n < ZL8_EVENT_DESC_MAX && text[n] != 0) {
      desc[n] = text[n];
      ++n;
    }
    desc[n] = 0;
  } else {
    return 0;
  }
  U16 length = (U16)(n + 1);
  memcpy(entry, &length, 2);
  *entrySize = 4u + length;
  return 0;
}
