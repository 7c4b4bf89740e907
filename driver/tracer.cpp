// The reader's side of the message trace: maps the ring that probe.dll
// fills in the traced program, decodes each record into an entry, filters
// it and formats its line.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "wintest.h"

namespace wt {

// Patterns for Matches, so the last entry covers a whole family by prefix. TraceFilter::Shows
// drops these unless its noisy flag is set or the filter names them.
const char* const kNoisyMessages[6] = {"WM_MOUSEMOVE", "WM_NCMOUSEMOVE", "WM_NCHITTEST",
                                       "WM_SETCURSOR", "WM_NULL", "WM_IME_*"};
// The input method window is of class "IME" in Wine 8 and "Wine IME" in Wine 10.
const char* const kNoisyWindows[3] = {"IME", "Wine IME", "OleMainThreadWndClass"};

namespace {

// Only a final '*' is special: "WM_IME_*" compares the first 7 characters, so "WM_IME_CHAR" passes
// and the shorter "WM_IME" does not. A lone "*" compares nothing and matches any string. Case
// counts.
bool Matches(const std::string& pattern, const std::string& s)
{
    if (!pattern.empty() && pattern.back() == '*')
        return s.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
    return pattern == s;
}

// Empty strings are skipped, so a "*" pattern does not match an entry merely through its missing
// notification or caption. An empty pattern list matches nothing.
template <class List> bool AnyMatches(const List& patterns, std::initializer_list<const std::string*> s)
{
    for (const auto& p : patterns)
        for (const std::string* one : s)
            if (!one->empty() && Matches(p, *one))
                return true;
    return false;
}

// The result is cut at 255 characters. Text from the traced program must come in as an argument,
// never as fmt, since a '%' in it would be read as a conversion.
std::string Format(const char* fmt, auto... args)
{
    char buf[256];
    snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}

// The casts to short keep the sign: a low word of 0xFFFF prints as -1, as happens left of or above
// the origin.
std::string Point(uint64_t lParam)
{
    return Format("(%d,%d)", (short)LOWORD(lParam), (short)HIWORD(lParam));
}

std::string Quoted(const char* s)
{
    return std::string("\"") + s + "\"";
}

// hexFormat must consume exactly one UINT-sized argument; it is used only when the table has no
// name for the value.
std::string Named(NameKind kind, UINT value, const char* hexFormat)
{
    const char* name = NameOf(kind, value);
    return name ? name : Format(hexFormat, value);
}

std::string Key(UINT vk)
{
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return Format("'%c'", (char)vk);
    return Named(NAME_KEY, vk, "key 0x%02x");
}

std::string Rect(const int64_t* e)
{
    return Format("(%lld,%lld)-(%lld,%lld)", (long long)e[0], (long long)e[1], (long long)e[2],
                  (long long)e[3]);
}

// The parameters of the messages where a reader needs them decoded.
std::string Params(const TraceRecord& r, TraceEntry& e)
{
    UINT w = (UINT)r.wParam;
    switch (r.message) {
    case WM_COMMAND: {
        std::string s = std::to_string(LOWORD(w));
        if (r.lParam != 0)
            return s + Format(" code %u from %s", HIWORD(w), r.szDetail);
        if (r.szDetail[0])
            s += Format(" \"%s\"", r.szDetail);
        return s + (HIWORD(w) == 1 ? " (accelerator)" : " (menu)");
    }
    case WM_NOTIFY:
        // Besides going into the text, the name is stored in the entry, because the filter matches
        // message patterns against it too. Params must therefore run before Shows.
        e.notification = Named(NAME_NOTIFICATION, (UINT)r.extra[0], "code %d");
        return e.notification + Format(" from %s#%lld", r.szDetail, (long long)r.extra[1]);
    case WM_SIZE:
        return Named(NAME_SIZE, w, "kind %u") +
               Format(" %ux%u", LOWORD(r.lParam), HIWORD(r.lParam));
    case WM_PAINT:
        return r.extra[0] == TRACE_NO_RECT ? "nothing to update" : "update " + Rect(r.extra);
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
        return Format("(%lld,%lld) %lldx%lld", (long long)r.extra[0], (long long)r.extra[1],
                      (long long)r.extra[2], (long long)r.extra[3]);
    case WM_MOVE:
        return Point(r.lParam);
    case WM_SHOWWINDOW:
        return w ? "shown" : "hidden";
    case WM_ACTIVATE:
        return LOWORD(w) == WA_INACTIVE ? "inactive" : LOWORD(w) == WA_CLICKACTIVE ? "click" : "active";
    case WM_SYSCOMMAND:
        // The system uses the low four bits of the command itself, so they are masked off before
        // the lookup: 0xF012 becomes 0xF010.
        return Named(NAME_SYSCOMMAND, w & 0xFFF0, "0x%04x");
    case WM_SETTEXT:
        return r.szDetail[0] ? Quoted(r.szDetail) : "";
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        return Key(w);
    case WM_CHAR:
    case WM_SYSCHAR:
        return w >= 0x20 && w < 0x7F ? Format("'%c'", (char)w) : Format("0x%02x", w);
    case WM_TIMER:
        return Format("timer %u", w);
    case WM_INITDIALOG:
        return Format("lParam %lld", (long long)r.lParam);
    case WM_HSCROLL:
    case WM_VSCROLL:
        return Format("code %u pos %d", LOWORD(w), (short)HIWORD(w));
    case WM_QUIT:
        return Format("exit code %u", w);
    default:
        // WM_MOUSEHOVER lies outside the WM_MOUSEFIRST to WM_MOUSELAST range and has to be named
        // separately.
        if ((r.message >= WM_MOUSEFIRST && r.message <= WM_MOUSELAST) || r.message == WM_MOUSEHOVER)
            return Point(r.lParam);
        if (r.message >= WM_NCMOUSEMOVE && r.message <= WM_NCMBUTTONDBLCLK)
            return Point(r.lParam) + Format(" hit %u", w);
        // Raw parameters where the table gives no meaning to them.
        if ((r.message >= WM_USER || !NameOf(NAME_MESSAGE, r.message, r.szClass)) && (r.wParam || r.lParam))
            return Format("w=0x%llx l=0x%llx", (unsigned long long)r.wParam, (unsigned long long)r.lParam);
        return "";
    }
}

std::string Window(const TraceRecord& r)
{
    if (r.hwnd == 0)
        return "(thread)";  // posted to the thread, as WM_QUIT is
    if (strcmp(r.szClass, "#32770") == 0)
        return "dialog " + Quoted(r.szCaption);
    if (r.ctrlId >= 0)
        return Format("%s#%d", r.szClass, r.ctrlId);
    return r.szClass;
}

// Two spaces per depth level indent the window, and padding to 26 characters lines up the
// messages. A longer window text is kept whole and pushes its message to the right.
std::string Lead(const TraceEntry& e, double seconds, const char* kind)
{
    std::string window = std::string(2 * e.depth, ' ') + e.window;
    if (window.size() < 26)
        window.resize(26, ' ');
    return Format("%8.3f  %-4s  ", seconds, kind) + window + " " + e.message;
}

// Values within 0xFFFF of zero read best in decimal, such as -1; 65536 and beyond, often handles
// or pointers, print as 0x10000 and so on.
std::string Result(int64_t v)
{
    return v >= -0xFFFF && v <= 0xFFFF ? std::to_string(v) : Format("0x%llx", (unsigned long long)v);
}

}  // namespace

// The tests run in order of strength: a non-empty list of wanted messages or windows must match,
// then the hide lists veto even what was wanted, and only then does the built-in noise list apply.
bool TraceFilter::Shows(const TraceEntry& e) const
{
    bool named = AnyMatches(messages, {&e.message, &e.notification});
    bool windowNamed = AnyMatches(windows, {&e.window, &e.cls, &e.caption});
    if (!messages.empty() && !named)
        return false;
    if (!windows.empty() && !windowNamed)
        return false;
    if (AnyMatches(hideMessages, {&e.message, &e.notification}) ||
        AnyMatches(hideWindows, {&e.window, &e.cls, &e.caption}))
        return false;
    if (noisy)
        return true;
    // Asked for by name, they show.
    return (named || !AnyMatches(kNoisyMessages, {&e.message})) &&
           (windowNamed || !AnyMatches(kNoisyWindows, {&e.cls}));
}

std::string AnsiToUtf8(const std::string& s)
{
    // The length is passed explicitly, so neither count includes a terminator and the strings need
    // no trimming. Empty input gives 0 and an empty result.
    int n = MultiByteToWideChar(CP_ACP, 0, s.c_str(), (int)s.size(), NULL, 0);
    std::wstring w(n, L'\0');
    MultiByteToWideChar(CP_ACP, 0, s.c_str(), (int)s.size(), w.data(), n);
    int m = WideCharToMultiByte(CP_UTF8, 0, w.c_str(), n, NULL, 0, NULL, NULL);
    std::string out(m, '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.c_str(), n, out.data(), m, NULL, NULL);
    return out;
}

std::string FormatEntry(const TraceEntry& e, bool withResult)
{
    std::string line = Lead(e, e.seconds, e.kind == TRACE_SENT ? "sent" : "post");
    if (!e.params.empty())
        line += " " + e.params;
    if (withResult && e.hasResult)
        line += " -> " + Result(e.result);
    return line;
}

std::string FormatResult(const TraceEntry& e, double seconds)
{
    return Lead(e, seconds, "ret") + " -> " + Result(e.result);
}

Tracer::Tracer(const TraceFilter& filter) : m_filter(filter) {}

Tracer::~Tracer()
{
    if (m_ring)
        UnmapViewOfFile(m_ring);
    if (m_hMap)
        CloseHandle(m_hMap);
}

// Must run before the probe gets PROBE_TRACE, which opens this mapping by name and reads threadId
// from it. New pages are zero, so written and read start equal and the ring is empty. Returns null
// on failure, after which Poll yields nothing.
TraceRing* Tracer::Begin(DWORD pid, DWORD threadId)
{
    char name[64];
    ProbeMappingName(pid, name, sizeof name, "trace");
    m_hMap = CreateFileMappingA(INVALID_HANDLE_VALUE, NULL, PAGE_READWRITE, 0, sizeof(TraceRing), name);
    m_ring = m_hMap ? (TraceRing*)MapViewOfFile(m_hMap, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(TraceRing)) : nullptr;
    if (m_ring)
        m_ring->threadId = threadId;
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    m_start = now.QuadPart;
    m_frequency = frequency.QuadPart;
    return m_ring;
}

uint32_t Tracer::Lost() const
{
    return m_ring ? m_ring->lost : 0;
}

TraceEntry Tracer::Decode(const TraceRecord& r) const
{
    TraceEntry e;
    e.kind = r.kind;
    e.depth = r.depth;
    e.seq = r.seq;
    e.sp = r.sp;
    e.seconds = double(r.time - m_start) / double(m_frequency);
    e.messageId = r.message;
    const char* name = NameOf(NAME_MESSAGE, r.message, r.szClass);
    // A known name wins; next comes a registered message's own name in quotes, which the probe
    // left in szDetail; last the bare number.
    e.message = name ? name
              : r.message >= 0xC000 && r.szDetail[0] ? Quoted(r.szDetail)
              : Format("0x%04x", r.message);
    e.params = r.message >= 0xC000 ? "" : Params(r, e);
    e.cls = r.szClass;
    e.caption = r.szCaption;
    e.window = Window(r);
    return e;
}

// A shown send is held back so that its result can join its line. Whatever is printed next must
// release it first, or the lines would come out of order.
void Tracer::ReleasePending(std::vector<std::string>& out)
{
    if (m_pending >= 0)
        out.push_back(FormatEntry(m_entries[m_pending], false));
    m_pending = -1;
}

void Tracer::Take(const TraceRecord& r, std::vector<std::string>& out)
{
    if (r.kind == TRACE_RESULT) {
        // Searches from the innermost open send. Those above the match are dropped with it, since
        // their results can no longer arrive in order.
        size_t i = m_open.size();
        while (i > 0 && m_open[i - 1].seq != r.seq)
            i--;
        if (i == 0)
            return;
        int entry = m_open[i - 1].entry;
        m_open.resize(i - 1);
        if (entry < 0)
            return;
        TraceEntry& e = m_entries[entry];
        e.hasResult = true;
        e.result = (int64_t)r.result;
        // Still pending means nothing shown came in between, so call and result share one line.
        // Otherwise the call is already out and the result gets a "ret" line at the same indent.
        if (entry == m_pending) {
            out.push_back(FormatEntry(e));
            m_pending = -1;
        } else {
            out.push_back(FormatResult(e, double(r.time - m_start) / double(m_frequency)));
        }
        return;
    }
    TraceEntry e = Decode(r);
    // The test driver's own marker never shows.
    bool shown = e.message != "\"" PROBE_MARKER_NAME "\"" && m_filter.Shows(e);
    // Indented under the shown messages around it only: the nearest record
    // at each lower depth is the one being handled there.
    m_shownAt.resize(e.depth);
    // With a hidden message inside a shown one, m_shownAt is {true, false}, so a record at raw
    // depth 2 is indented by 1.
    e.depth = (uint32_t)std::count(m_shownAt.begin(), m_shownAt.end(), true);
    m_shownAt.push_back(shown);
    // Hidden sends are pushed too, with entry -1, so their results are recognized and swallowed.
    // The index is taken before the push_back below, so it names the slot this entry will get.
    if (r.kind == TRACE_SENT)
        m_open.push_back(Open{r.seq, shown ? (int)m_entries.size() : -1});
    if (!shown)
        return;
    ReleasePending(out);
    m_entries.push_back(e);
    if (r.kind == TRACE_SENT)
        m_pending = (int)m_entries.size() - 1;
    else
        out.push_back(FormatEntry(e));
}

std::vector<std::string> Tracer::Poll()
{
    std::vector<std::string> out;
    if (!m_ring)
        return out;
    // Testing for inequality keeps working when the counters wrap, and 8192 divides 2^32, so the
    // slot order continues unbroken.
    while (m_ring->read != m_ring->written) {
        MemoryBarrier();
        TraceRecord r = m_ring->records[m_ring->read % kTraceSlots];
        MemoryBarrier();
        // Advancing read hands the slot back to the probe, so the record must be copied out before
        // this.
        m_ring->read = m_ring->read + 1;
        Take(r, out);
    }
    return out;
}

std::vector<std::string> Tracer::Flush()
{
    std::vector<std::string> out = Poll();
    ReleasePending(out);
    return out;
}

// Unlike Flush, leaves the ring unread. A send released here stays open, so its result later
// appears on a "ret" line.
std::vector<std::string> Tracer::Release()
{
    std::vector<std::string> out;
    ReleasePending(out);
    return out;
}

}  // namespace wt
