/*
 * Loads the help folder's HTML pages into HelpPage records at construction and answers every later
 * lookup from that in-memory list. The constructor keeps .html files whose stem is a valid topic
 * name other than the start page, parses each with ParseHelpPage, and sorts them by order and then
 * by title; page, pageFile, index and search only read pages_ afterwards. Parsing is a light text
 * scan: tags are found in a lower-cased copy, and text is cut from the original at the same
 * offsets. This relies on lower() leaving every byte at its place. Case-insensitive matching here
 * covers ASCII letters only.
 */
#include "shell/HelpTopics.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

namespace sk {
namespace {

namespace fs = std::filesystem;

// The constructor leaves this page out of pages_.
constexpr std::string_view kStartPage = "index";

// Only ASCII letters change; every other byte, including UTF-8 sequences, keeps its value and
// position, so offsets found in the lower-cased copy are valid in the original.
std::string lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

std::string trim(std::string_view s)
{
    // An empty or all-whitespace input gives an empty string.
    const size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos)
        return {};
    const size_t e = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(b, e - b + 1));
}

std::string readAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened yields an empty string, because the stream iterator starts at
    // its end.
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

std::string decodeEntities(std::string_view s)
{
    // Only these seven names are decoded, and any other entity stays as written; &deg; becomes the
    // UTF-8 bytes of the degree sign.
    static const std::array<std::pair<std::string_view, std::string_view>, 7> entities
        = { { { "&amp;", "&" }, { "&lt;", "<" }, { "&gt;", ">" }, { "&quot;", "\"" }, { "&nbsp;", " " },
            { "&deg;", "\xC2\xB0" }, { "&#39;", "'" } } };
    std::string out;
    out.reserve(s.size());
    // Output is never rescanned, so "&amp;lt;" becomes "&lt;", not "<".
    for (size_t i = 0; i < s.size();) {
        bool replaced = false;
        if (s[i] == '&')
            for (const auto& [name, value] : entities)
                if (s.substr(i, name.size()) == name) {
                    out += value;
                    i += name.size();
                    replaced = true;
                    break;
                }
        if (!replaced)
            out += s[i++];
    }
    return out;
}

// The text between `open` and `close` (searched without regard to case), or empty.
std::string between(
    std::string_view html, std::string_view lowerHtml, std::string_view open, std::string_view close)
{
    const size_t b = lowerHtml.find(open);
    if (b == std::string_view::npos)
        return {};
    // Skips the opening tag's attributes: for <body class="x">, the text starts after that tag's
    // '>'.
    const size_t start = lowerHtml.find('>', b);
    if (start == std::string_view::npos)
        return {};
    const size_t end = lowerHtml.find(close, start + 1);
    if (end == std::string_view::npos)
        return {};
    // Offsets from the lower-cased copy are applied to the original, which keeps its case.
    return std::string(html.substr(start + 1, end - start - 1));
}

// The content of <meta name="NAME" content="...">.
std::string meta(std::string_view html, std::string_view lowerHtml, std::string_view name)
{
    // The key is searched for in the lower-cased copy, so name must be passed in lower case and
    // the attribute must use double quotes.
    const std::string key = "name=\"" + std::string(name) + "\"";
    for (size_t at = lowerHtml.find("<meta"); at != std::string_view::npos;
         at = lowerHtml.find("<meta", at + 1)) {
        const size_t end = lowerHtml.find('>', at);
        if (end == std::string_view::npos)
            break;
        const std::string_view tag = lowerHtml.substr(at, end - at);
        if (tag.find(key) == std::string_view::npos)
            continue;
        const size_t c = tag.find("content=\"");
        if (c == std::string_view::npos)
            continue;
        // 9 is the length of content=", and adding at turns the offset within the tag into an
        // offset within the document.
        const size_t valueStart = at + c + 9;
        const size_t valueEnd = lowerHtml.find('"', valueStart);
        // A closing quote beyond the tag's '>' means the value is malformed, so this tag is
        // skipped.
        if (valueEnd == std::string_view::npos || valueEnd > end)
            continue;
        return decodeEntities(html.substr(valueStart, valueEnd - valueStart));
    }
    return {};
}

std::string withoutTags(std::string_view html)
{
    std::string out;
    out.reserve(html.size());
    bool inTag = false;
    for (char c : html) {
        // Each tag becomes one space, so "a<br>b" gives "a b" rather than "ab"; entities are
        // decoded only after stripping, so text written as &lt; cannot open a tag.
        if (c == '<')
            inTag = true;
        else if (c == '>') {
            inTag = false;
            out += ' ';
        } else if (!inTag)
            out += c;
    }
    return decodeEntities(out);
}

std::vector<std::string> split(std::string_view s, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // Using <= examines the final part even when it is empty; empty parts are dropped after
    // trimming, so "a,,b," gives {"a","b"}.
    while (start <= s.size()) {
        size_t end = s.find(separator, start);
        if (end == std::string_view::npos)
            end = s.size();
        std::string part = trim(s.substr(start, end - start));
        if (!part.empty())
            parts.push_back(std::move(part));
        start = end + 1;
    }
    return parts;
}

std::vector<std::string> words(std::string_view query)
{
    std::vector<std::string> out;
    // The query is lower-cased once, and each haystack is lower-cased by the caller before
    // matching.
    for (const std::string& w : split(lower(query), ' '))
        for (std::string& part : split(w, '\t'))
            out.push_back(std::move(part));
    return out;
}

bool containsAll(const std::string& haystack, const std::vector<std::string>& needles)
{
    // A substring test, so "zoom" also matches "zooming".
    return std::all_of(needles.begin(), needles.end(),
        [&](const std::string& w) { return haystack.find(w) != std::string::npos; });
}

std::string joined(const std::vector<std::string>& parts)
{
    std::string out;
    for (const std::string& p : parts)
        out += p + " ";
    return out;
}

} // namespace

HelpPage ParseHelpPage(std::string topic, std::string_view html)
{
    const std::string lowerHtml = lower(html);
    HelpPage page;
    page.topic = std::move(topic);
    // Trimming after decoding also removes a leading or trailing &nbsp;.
    page.title = trim(decodeEntities(between(html, lowerHtml, "<title", "</title>")));
    if (page.title.empty())
        page.title = page.topic;
    page.section = meta(html, lowerHtml, "section");
    const std::string order = meta(html, lowerHtml, "order");
    // Pages without an order sort at 1000; non-numeric text gives 0 through atoi and sorts first.
    page.order = order.empty() ? 1000 : std::atoi(order.c_str());
    page.keywords = split(meta(html, lowerHtml, "keywords"), ',');
    std::string body = between(html, lowerHtml, "<body", "</body>");
    // Without a body element, the whole document is searched.
    page.text = withoutTags(body.empty() ? html : std::string_view(body));
    return page;
}

HelpTopics::HelpTopics(fs::path helpDir)
    : folder_(std::move(helpDir))
{
    std::error_code ec;
    // The error_code overloads end the loop quietly on a missing or unreadable folder, which
    // leaves pages_ empty.
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path file = it->path();
        if (file.extension() != ".html" || !it->is_regular_file(ec))
            continue;
        std::string topic = file.stem().string();
        // Because the stem must be a topic name, pageFile can rebuild the file name from the topic
        // alone.
        if (!isTopicName(topic) || topic == kStartPage)
            continue;
        pages_.push_back(ParseHelpPage(std::move(topic), readAll(file)));
    }
    // Equal orders fall back to titles compared in lower case, so "abc" and "Abd" sort in that
    // order.
    std::sort(pages_.begin(), pages_.end(), [](const HelpPage& a, const HelpPage& b) {
        return a.order != b.order ? a.order < b.order : lower(a.title) < lower(b.title);
    });
}

bool HelpTopics::isTopicName(std::string_view topic)
{
    // An empty topic is rejected.
    return !topic.empty() && std::all_of(topic.begin(), topic.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

const HelpPage* HelpTopics::page(std::string_view topic) const
{
    const auto it
        = std::find_if(pages_.begin(), pages_.end(), [&](const HelpPage& p) { return p.topic == topic; });
    return it == pages_.end() ? nullptr : &*it;
}

fs::path HelpTopics::pageFile(std::string_view topic) const
{
    if (!page(topic))
        return {};
    // The page check means only loaded topics produce a path.
    return folder_ / (std::string(topic) + ".html");
}

std::vector<HelpIndexEntry> HelpTopics::index() const
{
    std::vector<HelpIndexEntry> entries;
    std::map<std::string, int> pagesPerKeyword;
    for (const HelpPage& p : pages_) {
        // The title joins the page's own keywords, and duplicates are removed ignoring case, so
        // each page counts at most once per keyword.
        std::vector<std::string> keys = p.keywords;
        keys.push_back(p.title);
        std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return lower(a) < lower(b); });
        keys.erase(std::unique(keys.begin(), keys.end(),
                       [](const auto& a, const auto& b) { return lower(a) == lower(b); }),
            keys.end());
        for (const std::string& k : keys) {
            entries.push_back({ k, k, p.topic });
            ++pagesPerKeyword[lower(k)];
        }
    }
    for (HelpIndexEntry& e : entries)
        if (pagesPerKeyword[lower(e.keyword)] > 1)
            e.label = e.keyword + ": " + page(e.topic)->title;
    std::sort(entries.begin(), entries.end(), [](const HelpIndexEntry& a, const HelpIndexEntry& b) {
        const std::string la = lower(a.label), lb = lower(b.label);
        // Identical labels are ordered by topic, so the result does not depend on how the sort
        // breaks ties.
        return la != lb ? la < lb : a.topic < b.topic;
    });
    return entries;
}

std::vector<std::string> HelpTopics::search(std::string_view query) const
{
    const std::vector<std::string> wanted = words(query);
    // A blank query returns nothing rather than every page.
    if (wanted.empty())
        return {};
    std::vector<std::string> strong, weak;
    for (const HelpPage& p : pages_) {
        // A match in the title or keywords makes a strong hit; a match that also needs the body
        // text makes a weak one.
        const std::string heading = lower(p.title + " " + joined(p.keywords));
        if (containsAll(heading, wanted))
            strong.push_back(p.topic);
        else if (containsAll(heading + " " + lower(p.text), wanted))
            weak.push_back(p.topic);
    }
    // Strong hits come first; within each group, pages keep their contents order.
    strong.insert(strong.end(), weak.begin(), weak.end());
    return strong;
}

std::string HelpTopics::missingTopicHtml(std::string_view topic)
{
    std::string shown;
    // Escaping makes a topic containing <, > or & appear as text in the page.
    for (char c : topic) {
        if (c == '<')
            shown += "&lt;";
        else if (c == '>')
            shown += "&gt;";
        else if (c == '&')
            shown += "&amp;";
        else
            shown += c;
    }
    return "<html><head><title>Help page not found</title></head><body>"
           "<h1>Help page not found</h1>"
           "<p>There is no help page for the topic <b>"
        + shown
        + "</b> in the help folder of the program directory. The help may be installed "
          "incompletely; installing the program again restores its pages.</p>"
          "<p>Try the <a href=\"IDH_CONTENTS.html\">contents</a>, the <b>Index</b> tab or the "
          "<b>Search</b> tab.</p></body></html>";
}

} // namespace sk
