/*
 * Builds the HTML report of a pile of scored copies as one page that needs no other file.
 * HtmlReport::add turns each score into a roster row and a section, both kept as finished HTML,
 * and HtmlReport::write puts the head, the settings and the roster's header in front of them.
 * Because the settings give the number of files added, write belongs after the last add. Names,
 * titles and score lines pass through appendHtmlText, which makes them valid UTF-8 and escapes
 * markup and unprintable characters. The view, chart and table helpers return fragments that add
 * places in a section.
 */
#include "score/html_report.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "command/quoting.hpp"
#include "encoding/code_page.hpp"
#include "numbers/shortest_decimal.hpp"
#include "score/report.hpp"
#include "score/version.hpp"

namespace copyspeed {
namespace {

// The report's one style; the Content-Security-Policy allows it by its digest alone.
constexpr std::string_view STYLE = R"(
body{font-family:"DejaVu Sans",Arial,sans-serif;margin:2em;color:#111;background:#fff;line-height:1.4}
h1{font-size:1.6em;margin:0 0 .2em}
h2{font-size:1.3em;margin:1.2em 0 .4em}
h3{font-size:1.05em;margin:1em 0 .3em}
table{border-collapse:collapse}
th,td{border:1px solid #888;padding:.15em .4em;text-align:left;vertical-align:top}
thead th{background:#eee}
dl.settings{display:grid;grid-template-columns:max-content auto;gap:.1em 1em}
dl.settings dt{font-weight:bold}
dl.settings dd{margin:0}
pre,code{font-family:"DejaVu Sans Mono",Consolas,"Courier New",monospace}
pre{margin:.3em 0;font-size:.95em}
code{overflow-wrap:anywhere}
pre.view{break-inside:avoid}
.r,.m,.x{font-weight:bold;text-decoration:underline}
.r{background:#fcc;color:#800}
.m{background:#fde2b0;color:#730}
.x{background:#cde;color:#124}
.s{color:#060}
.passed{color:#060;font-weight:bold}
.failed{color:#900;font-weight:bold}
svg.chart{max-width:100%;height:auto}
svg.chart .bar{fill:#a33}
svg.chart .axis{stroke:#333;stroke-width:1}
svg.chart text{font-size:11px;fill:#111}
@page{margin:14mm}
@media print{
body{margin:0;font-size:10pt}
section.file{break-before:page}
a{color:inherit;text-decoration:none}
pre{font-size:8.5pt}
thead{display:table-header-group}
.roster table{width:100%;table-layout:fixed;font-size:6.5pt}
.roster th,.roster td{overflow-wrap:anywhere;padding:.1em .2em}
.roster thead th:first-child{width:16%}
tr{break-inside:avoid}
}
)";

constexpr std::string_view HEX = "0123456789ABCDEF";

void appendEscape(std::string& out, char32_t code_point) {
    out += R"(\u)";
    for (int shift = 12; shift >= 0; shift -= 4) {
        out += HEX[(code_point >> static_cast<unsigned>(shift)) & 0xFU];
    }
}

// The length of the UTF-8 sequence that starts with this byte of valid UTF-8.
std::size_t sequenceLength(std::uint8_t lead) {
    // The bounds tell lead bytes apart and nothing else: 0xE2 gives 3, but a continuation byte
    // such as 0x82 would give 2, so the caller must stand at the start of a sequence.
    if (lead < 0x80) {
        return 1;
    }
    if (lead < 0xE0) {
        return 2;
    }
    return lead < 0xF0 ? 3 : 4;
}

std::string number(std::int64_t value) {
    return std::to_string(value);
}

// The tag is written unescaped and closes the element as well, so it must be a bare element name
// without attributes; the text may hold anything.
void appendCell(std::string& out, std::string_view tag, std::string_view text) {
    out += '<';
    out += tag;
    out += '>';
    appendHtmlText(out, text);
    out += "</";
    out += tag;
    out += '>';
}

// The class of a view column's mark: its colour, beside its letter.
std::string_view markClass(char mark) {
    // These letters are the class names that STYLE colours and that the legend in HtmlReport::add
    // uses, so a change here must be made there too. A blank gets the empty class, for which
    // viewRow writes no span.
    switch (mark) {
        case MARK_REPLACED:
            return "r";
        case MARK_MISSED:
            return "m";
        case MARK_EXTRA:
            return "x";
        case MARK_SOLID:
            return "s";
        default:
            return "";
    }
}

// One row of a piece of the view: each run of columns of the same mark in a span of its class.
std::string viewRow(std::string_view label, std::string_view row, std::string_view marks,
                    bool codes) {
    // The marks are read at the same index as the row, so they must be at least as long as it.
    std::string out = htmlText(label);
    std::size_t column = 0;
    while (column < row.size()) {
        const std::string_view kind = markClass(marks[column]);
        std::size_t end = column;
        // The column at which a run starts always matches itself, so end moves at least one column
        // and the outer loop cannot stall. Two replaced columns followed by a blank mark give one
        // span of two columns, then plain text.
        while (end < row.size() && markClass(marks[end]) == kind) {
            ++end;
        }
        const std::string_view part = row.substr(column, end - column);
        if (!kind.empty()) {
            out += R"(<span class=")";
            out += kind;
            out += R"(">)";
        }
        // The part is escaped after it is cut, so an entity, which is longer than its one column,
        // never shifts the columns counted here.
        appendHtmlText(out, codes ? shownCodes(part) : std::string(part));
        if (!kind.empty()) {
            out += "</span>";
        }
        column = end;
    }
    // Drops the blanks at the row's end, as in a marks row that ends in plain matches. The label's
    // colon is never a blank, so at least the label is left: a piece without marks gives "Marks
    // :".
    out.erase(out.find_last_not_of(' ') + 1);
    return out;
}

std::string alignedView(const AlignedView& view) {
    std::string out;
    for (const ViewPiece& piece : viewPieces(view)) {
        // The three rows are cut at the same columns and their labels are all eight characters
        // wide, which keeps each mark under the characters it speaks of.
        const std::string_view marks = std::string_view(view.marks).substr(piece.from, piece.size);
        out += R"(<pre class="view">)";
        out += viewRow("Sent  : ", std::string_view(view.sent).substr(piece.from, piece.size),
                       marks, true);
        out += '\n';
        out += viewRow("Copy  : ", std::string_view(view.copy).substr(piece.from, piece.size),
                       marks, true);
        out += '\n';
        out += viewRow("Marks : ", marks, marks, false);
        out += "</pre>\n";
    }
    return out;
}

// The errors by minute as bars, a count above each and the minutes below.
std::string errorsChart(const std::vector<std::int32_t>& counts) {
    // The counts must not be empty, since the largest of them is read below; HtmlReport::add
    // checks this before it calls.
    constexpr int PLOT_HEIGHT = 80;
    constexpr int TOP = 16;
    constexpr int LEFT = 8;
    constexpr int BOTTOM = 18;
    constexpr std::size_t LABEL_EVERY_MINUTE = 30;
    constexpr std::size_t LABEL_STEP = 10;
    const std::size_t minutes = counts.size();
    // Up to 30 minutes each bar has 24 units. Beyond that the bars share about 720 units but keep
    // at least 2: 60 minutes give 12 each, and 500 minutes would give 1 and are held at 2, so the
    // chart grows wider.
    const int bar =
        minutes <= LABEL_EVERY_MINUTE ? 24 : std::max(2, 720 / static_cast<int>(minutes));
    const int width = LEFT * 2 + bar * static_cast<int>(minutes);
    const int height = TOP + PLOT_HEIGHT + BOTTOM;
    // At least 1, so that a chart without any errors does not divide by zero.
    const std::int32_t most = std::max(1, *std::max_element(counts.begin(), counts.end()));
    std::string label = "Errors by minute:";
    // The title and the aria-label carry the counts in words, including those that a chart of more
    // than 30 minutes leaves off its bars.
    for (std::size_t minute = 0; minute < minutes; ++minute) {
        label += ' ' + number(counts[minute]);
    }
    std::string out = R"(<svg xmlns="http://www.w3.org/2000/svg" class="chart" role="img")";
    out += R"( aria-label=")" + label + R"(" width=")" + number(width) + R"(" height=")" +
           number(height) + R"(" viewBox="0 0 )" + number(width) + ' ' + number(height) + R"(">)";
    out += "<title>" + label + "</title>";
    // SVG's y grows downwards, so a bar starts at base minus its height. The tallest one starts at
    // TOP, 16, and its count is written at 13, still inside the picture.
    const int base = TOP + PLOT_HEIGHT;
    out += R"(<line class="axis" x1=")" + number(LEFT) + R"(" y1=")" + number(base) + R"(" x2=")" +
           number(width - LEFT) + R"(" y2=")" + number(base) + R"("/>)";
    for (std::size_t minute = 0; minute < minutes; ++minute) {
        const int x = LEFT + bar * static_cast<int>(minute);
        const int centre = x + bar / 2;
        if (counts[minute] > 0) {
            // Heights are scaled to the largest count: 3 errors where the most is 8 give 80 * 3 /
            // 8 = 30 units. The product comes before the division to keep the fraction, and a
            // minute with errors shows at least one unit.
            const int tall = std::max(1, PLOT_HEIGHT * counts[minute] / most);
            out += R"(<rect class="bar" x=")" + number(x + 1) + R"(" y=")" + number(base - tall) +
                   R"(" width=")" + number(std::max(1, bar - 2)) + R"(" height=")" + number(tall) +
                   R"("/>)";
            if (minutes <= LABEL_EVERY_MINUTE) {
                out += R"(<text x=")" + number(centre) + R"(" y=")" + number(base - tall - 3) +
                       R"(" text-anchor="middle">)" + number(counts[minute]) + "</text>";
            }
        }
        // A longer chart has room for few labels: minute 1, then 10, 20, 30 and so on. The index
        // is 0-based, so index 9 is labelled 10.
        if (minutes <= LABEL_EVERY_MINUTE || minute == 0 || (minute + 1) % LABEL_STEP == 0) {
            out += R"(<text x=")" + number(centre) + R"(" y=")" + number(base + 13) +
                   R"(" text-anchor="middle">)" + number(static_cast<std::int64_t>(minute) + 1) +
                   "</text>";
        }
    }
    out += "</svg>\n";
    return out;
}

std::string confusionTable(const GradeDetails& details) {
    const std::vector<Confusion> confusions = orderedConfusions(details);
    if (confusions.empty()) {
        return "<p>None.</p>\n";
    }
    std::string out =
        R"(<table class="confusions"><thead><tr><th scope="col">sent</th><th )"
        "scope=\"col\">copied as</th><th scope=\"col\">times</th></tr></thead><tbody>\n";
    for (const Confusion& confusion : confusions) {
        out += "<tr>";
        // A view of one character inside the confusion itself, so no terminating null is needed;
        // it is valid as long as the vector above.
        appendCell(out, "td", shownCodes(std::string_view(&confusion.sent, 1)));
        appendCell(out, "td", shownCodes(std::string_view(&confusion.copied, 1)));
        appendCell(out, "td", number(confusion.count));
        out += "</tr>\n";
    }
    out += "</tbody></table>\n";
    return out;
}

std::string digestLine(const std::optional<Sha256Digest>& digest) {
    if (!digest) {
        return "<p class=\"digest\">Not read: no SHA-256.</p>\n";
    }
    return R"(<p class="digest">SHA-256 of the file: <code>)" + hexDigits(*digest) +
           "</code></p>\n";
}

void appendSetting(std::string& out, std::string_view name, std::string_view value) {
    appendCell(out, "dt", name);
    appendCell(out, "dd", value);
    out += '\n';
}

}  // namespace

std::string htmlText(std::string_view text) {
    std::string out;
    appendHtmlText(out, text);
    return out;
}

void appendHtmlText(std::string& out, std::string_view text) {
    // Made valid first, because sequenceLength and codePointOf below rely on whole sequences;
    // invalid bytes would put the steps out of place.
    const std::string valid = validUtf8(text);
    out.reserve(out.size() + valid.size());
    for (std::size_t at = 0; at < valid.size();) {
        // Printable ASCII that is no markup a run at a time.
        const auto other =
            std::find_if(valid.begin() + static_cast<std::ptrdiff_t>(at), valid.end(), [](char c) {
                // Bytes of 0x80 and above stop the run whether char is signed or not: as negative
                // values they are below the blank, as positive ones above the tilde.
                return c < ' ' || c > '~' || c == '&' || c == '<' || c == '>' || c == '"' ||
                       c == '\'';
            });
        const auto plain_end = static_cast<std::size_t>(other - valid.begin());
        out.append(valid, at, plain_end - at);
        at = plain_end;
        // The text ended in a plain run, so there is no character left to look at. For a&b the
        // first turn writes a and the entity, and the second writes b and leaves here.
        if (at == valid.size()) {
            break;
        }
        const std::size_t length = sequenceLength(static_cast<std::uint8_t>(valid[at]));
        const std::string_view sequence = std::string_view(valid).substr(at, length);
        const char32_t code_point = codePointOf(sequence);
        // Moved on before the switch, since its cases go straight to the next turn of the loop.
        at += length;
        switch (code_point) {
            case '&':
                out += "&amp;";
                continue;
            case '<':
                out += "&lt;";
                continue;
            case '>':
                out += "&gt;";
                continue;
            case '"':
                out += "&quot;";
                continue;
            case '\'':
                out += "&#39;";
                continue;
            default:
                break;
        }
        if (isUnprintable(code_point)) {
            appendEscape(out, code_point);
        } else {
            out += sequence;
        }
    }
}

std::optional<std::string> utcDateOfEpoch(std::string_view seconds) {
    constexpr std::size_t MOST_DIGITS = 15;  // beyond the year 9999 anyway
    // Digits alone pass: a sign, a blank or a decimal point is refused. The limit on length also
    // keeps the sum below from overflowing, as 15 digits stay far within 64 bits.
    if (seconds.empty() || seconds.size() > MOST_DIGITS ||
        seconds.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const char digit : seconds) {
        value = value * 10 + (digit - '0');
    }
    constexpr std::int64_t SECONDS_PER_DAY = 86400;
    // Hinnant's civil_from_days: the days since 1970-01-01 as a proleptic Gregorian date, by eras
    // of 400 years counted from 0000-03-01.
    const std::int64_t days = value / SECONDS_PER_DAY + 719468;
    // Traced for 951782400, which is 2000-02-29: days is 11016 + 719468 = 730484, era is 4 and
    // day_of_era is 146096, the last day of its era.
    const std::int64_t era = days / 146097;
    const std::int64_t day_of_era = days - era * 146097;
    // The corrections take out the leap days, so that a division by 365 gives 0 to 399. In the
    // example 146096 - 100 + 4 - 1 = 145999 gives 399, where 146096 alone would give 400.
    const std::int64_t year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const std::int64_t day_of_year =
        day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    // With the year starting in March the leap day comes last, and one formula fits the month
    // lengths. In the example day_of_year is 365, so the month is 1827 / 153 = 11 and the day is
    // 365 - 337 + 1 = 29.
    const std::int64_t month_from_march = (5 * day_of_year + 2) / 153;
    const std::int64_t day = day_of_year - (153 * month_from_march + 2) / 5 + 1;
    // Months 10 and 11 after March are January and February, which belong to the next calendar
    // year; hence the 1 added below: 399 + 1600 + 1 = 2000.
    const std::int64_t month = month_from_march < 10 ? month_from_march + 3 : month_from_march - 9;
    const std::int64_t year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
    constexpr std::int64_t LAST_YEAR = 9999;
    // Without a sign in the input the year is at least 1970, and past this check at most 9999, so
    // it has four digits and 4 - date.size() below cannot wrap. The last second accepted is
    // 253402300799.
    if (year > LAST_YEAR) {
        return std::nullopt;
    }
    const auto two = [](std::int64_t part) {
        return std::string(part < 10 ? "0" : "") + std::to_string(part);
    };
    std::string date = std::to_string(year);
    date.insert(0, 4 - date.size(), '0');
    return date + '-' + two(month) + '-' + two(day);
}

// A null grading means that the run is not graded. The pointer is kept and read again by add and
// write, so the grading must outlive the report.
HtmlReport::HtmlReport(const ScoreOptions& options, const Grading* grading)
    : options_(options), grading_(grading) {}

void HtmlReport::add(std::string_view file, const CopyScore& score,
                     const std::optional<Sha256Digest>& digest) {
    ++files_;
    // Made from the running count and not from the name, so two files of the same name still get
    // separate link targets: file-1, file-2.
    const std::string id = "file-" + number(static_cast<std::int64_t>(files_));
    const bool graded = grading_ != nullptr;
    const std::vector<std::string> cells =
        rowCells(file, score, options_.settings, graded, options_.details);
    roster_ += R"(<tr><th scope="row"><a href="#)" + id + R"(">)" + htmlText(file) + "</a></th>";
    // Starts at 1 because the first cell's place is taken by the linked name written above.
    for (std::size_t i = 1; i < cells.size(); ++i) {
        appendCell(roster_, "td", cells[i]);
    }
    roster_ += "</tr>\n";

    // The reference points into sections_ and holds until the next section is added, which is
    // after this call.
    std::string& out = sections_.emplace_back();
    out += R"(<section class="file" id=")" + id + R"(" aria-labelledby=")" + id + "-name\">\n";
    out += R"(<h2 id=")" + id + R"(-name">)" + htmlText(file) + "</h2>\n";
    out += digestLine(digest);
    // Such a file keeps its roster row; its section is closed here, as there are no lines, grade
    // or details to show.
    if (score.status == CopyStatus::unreadable) {
        out += "<p>The file could not be read.</p>\n</section>\n";
        return;
    }
    std::vector<std::string> lines = textLines(score, options_.settings);
    if (score.details) {
        // Both cuts work from the end, so they rely on textLines putting the verdict next to last
        // and the detail lines last. Of 10 lines with 4 of details and a verdict, 6 and then 5 are
        // left. The details are shown in richer form below.
        lines.resize(lines.size() - detailLines(*score.details).size());
    }
    if (score.grade) {
        lines.resize(lines.size() - 1);  // the verdict stands apart
    }
    out += R"(<pre class="lines">)";
    for (const std::string& line : lines) {
        appendHtmlText(out, line);
        out += '\n';
    }
    out += "</pre>\n";
    if (score.grade) {
        out += score.grade->passed ? "<p class=\"passed\">PASSED</p>\n"
                                   : "<p class=\"failed\">NOT PASSED</p>\n";
    }
    if (score.details) {
        const GradeDetails& details = *score.details;
        out += "<h3>Aligned view</h3>\n";
        out += alignedView(details.view);
        out += R"(<p class="legend">Marks: a blank, a match; <span class="s">=</span>, a match in )"
               R"(the solid run; <span class="r">R</span>, replaced; <span class="m">M</span>, )"
               R"(missed (sent, not copied); <span class="x">X</span>, extra (copied, not sent); )"
               "<code>-</code> where the other row has a character this one lacks.</p>\n";
        out += "<h3>Errors by minute</h3>\n";
        // An empty list must not reach errorsChart, which reads the largest count.
        if (details.errors_by_minute.empty()) {
            out += "<p>None: the sent text has nothing to compare.</p>\n";
        } else {
            out += errorsChart(details.errors_by_minute);
            std::string counts;
            for (const std::int32_t count : details.errors_by_minute) {
                if (!counts.empty()) {
                    counts += ' ';
                }
                counts += number(count);
            }
            out += "<p>Errors by minute = " + counts + "</p>\n";
        }
        out += "<h3>Confusions</h3>\n";
        out += confusionTable(details);
    }
    out += "</section>\n";
}

// The same pieces as write gives, joined in one string; for a large pile write avoids holding the
// report twice.
std::string HtmlReport::document() const {
    std::string out;
    write([&out](std::string_view piece) { out += piece; });
    return out;
}

// Hands the page over in order, in several pieces, and changes nothing in the report. The views
// point into local or member strings, so a put that keeps a piece must copy it.
void HtmlReport::write(const std::function<void(std::string_view)>& put) const {
    const std::string title = htmlText(options_.title.value_or(std::string(DEFAULT_REPORT_TITLE)));
    // Taken over the exact bytes of STYLE, since a browser hashes what stands between the style
    // tags and ignores the style if the digest differs.
    const Sha256Digest style_digest = sha256(STYLE);
    std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    out += R"(<meta http-equiv="Content-Security-Policy" content="default-src 'none'; style-src )"
           "'sha256-" +
           base64(style_digest) + "'\">\n";
    out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    out += R"(<meta name="generator" content="copyspeed-score )" + std::string(VERSION) + "\">\n";
    out += "<title>" + title + "</title>\n<style>";
    // Nothing may be added around STYLE here, not even a line end, or the digest in the policy
    // above no longer matches.
    out += STYLE;
    out += "</style>\n</head>\n<body>\n<header>\n<h1>" + title + "</h1>\n";
    out += R"(<p>Made <time datetime=")" + htmlText(options_.date) + R"(">)" +
           htmlText(options_.date) + "</time> by copyspeed-score " + std::string(VERSION) +
           ".</p>\n</header>\n<main>\n";

    out +=
        "<section class=\"settings\" aria-labelledby=\"settings\">\n<h2 "
        "id=\"settings\">Settings</h2>\n<dl class=\"settings\">\n";
    const MeasurementSettings& settings = options_.settings;
    appendSetting(out, "Bits per word", number(settings.bits_per_word));
    appendSetting(out, "Keyer speed", number(settings.keyer_speed) + " WPM");
    appendSetting(out, "Speed ratio", shortestDecimal(settings.speed_ratio));
    appendSetting(out, "Effective speed", shortestDecimal(settings.effective_speed) + " WPM");
    if (grading_ != nullptr) {
        appendSetting(out, "Sent text", options_.sent_file.value_or(""));
        // Written by hand and not with appendSetting, which would escape the code element around
        // the digest.
        out += "<dt>Sent text SHA-256</dt><dd><code>" +
               (grading_->sent_digest ? hexDigits(*grading_->sent_digest) : std::string("none")) +
               "</code></dd>\n";
        appendSetting(out, "Solid copy to pass",
                      number(grading_->rules.needed_characters) + " characters (" +
                          number(options_.solid_minutes) +
                          (options_.solid_minutes == 1 ? " minute)" : " minutes)"));
        appendSetting(out, "Most errors to pass",
                      grading_->rules.max_errors ? number(*grading_->rules.max_errors)
                                                 : std::string("no limit"));
    }
    // Counts the files added so far, unreadable ones included.
    appendSetting(out, "Files", number(static_cast<std::int64_t>(files_)));
    out += "</dl>\n</section>\n";

    out +=
        "<section class=\"roster\" aria-labelledby=\"roster\">\n<h2 "
        "id=\"roster\">Roster</h2>\n<table>\n<thead><tr>";
    // Takes the same two choices, graded and details, that add passes to rowCells, so that the
    // header and the rows have matching columns.
    const std::string header = csvHeader(grading_ != nullptr, options_.details);
    for (std::size_t from = 0; from <= header.size();) {
        // A missing comma is taken as the header's end. For "a,b" the loop writes a from 0, then b
        // from 2, and stops at 4, past the size of 3. Fields are split at each comma, so none may
        // contain one.
        const std::size_t comma = std::min(header.find(',', from), header.size());
        out += R"(<th scope="col">)" + htmlText(header.substr(from, comma - from)) + "</th>";
        from = comma + 1;
    }
    out += "</tr></thead>\n<tbody>\n";
    put(out);
    put(roster_);
    put("</tbody>\n</table>\n</section>\n");
    // In the order the files were added, the same as the roster's rows that link to them.
    for (const std::string& section : sections_) {
        put(section);
    }
    put("</main>\n</body>\n</html>\n");
}

}  // namespace copyspeed
