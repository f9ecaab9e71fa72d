/*
 * Collects what one search finds, up to a fixed cap, and writes findings as lines of text. Add and
 * AddJump append in the order found and set the flags that Stopped reads. KeepObstacles can then
 * thin the list, and Tidied sorts it, drops repeats and moves the result out, so it has to be the
 * last call. The free functions choose kinds, build findings and format them without touching that
 * state.
 */
#include "analysis/Findings.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "analysis/ValueTable.h"

namespace analysis {

bool IsObstacle(FindingKind kind) {
    return kind == FindingKind::Pole || kind == FindingKind::Gap || kind == FindingKind::DomainEnd;
}

FindingKind ZeroKind(ZeroShape shape, bool difference) {
    switch (shape) {
    case ZeroShape::Crossing:
        return difference ? FindingKind::Intersection : FindingKind::Root;
    case ZeroShape::Touching:
        return difference ? FindingKind::TouchingIntersection : FindingKind::TouchingRoot;
    case ZeroShape::Stretch:
        break;
    }
    return difference ? FindingKind::Coincide : FindingKind::ZeroInterval;
}

Finding PointFinding(FindingKind kind, long double x, std::string xText) {
    Finding f;
    f.kind = kind;
    f.x = f.xEnd = x;
    f.xText = std::move(xText);
    return f;
}

Finding IntervalFinding(FindingKind kind, long double x, std::string xText, long double xEnd,
                        std::string xEndText) {
    Finding f;
    f.kind = kind;
    f.x = x;
    f.xEnd = xEnd;
    f.xText = std::move(xText);
    f.xEndText = std::move(xEndText);
    return f;
}

void Findings::Add(Finding f) {
    // Set before the cap is checked, so an obstacle too late to be stored still counts for
    // Stopped.
    obstacle_ |= IsObstacle(f.kind);
    // With 1000 findings stored, the next one sets the flag and is dropped; exactly 1000 leave it
    // unset.
    if (result_.findings.size() >= kMaxFindings) {
        result_.capped = true;
        // The area is the answer: it takes the place of the last of the steps found.
        if (f.kind != FindingKind::Area) return;
        result_.findings.pop_back();
    }
    result_.findings.push_back(std::move(f));
}

void Findings::AddJump(long double x, std::string xText) {
    Add(PointFinding(FindingKind::Jump, x, std::move(xText)));
    jumps_.push_back(x);
}

// Copies the survivors in their present order. Jumps are kept but don't make the result true,
// since they only split an area.
bool Findings::KeepObstacles() {
    std::vector<Finding> obstacles;
    bool blocked = false;
    for (const Finding& x : result_.findings) {
        const bool undefined = IsObstacle(x.kind);
        blocked |= undefined;
        if (undefined || x.kind == FindingKind::Jump) obstacles.push_back(x);
    }
    result_.findings = std::move(obstacles);
    return blocked;
}

AnalysisResult Findings::Tidied() {
    // Stable, so findings with equal x stay in the order they were added and the first of two
    // repeats is the one kept.
    std::stable_sort(result_.findings.begin(), result_.findings.end(),
                     [](const Finding& a, const Finding& b) { return a.x < b.x; });
    std::vector<Finding> kept;
    for (const Finding& f : result_.findings) {
        const bool point = f.kind == FindingKind::Root || f.kind == FindingKind::Intersection;
        // Both ends of the stretch count: with a zero stretch on [0, 1], a root at exactly 1 is
        // dropped. Touching zeros are not tested.
        const bool covered =
            point && std::any_of(result_.findings.begin(), result_.findings.end(), [&](auto& z) {
                return (z.kind == FindingKind::ZeroInterval || z.kind == FindingKind::Coincide) &&
                       f.x >= z.x && f.x <= z.xEnd;
            });
        // Two searches that meet the same pole or edge bisect it to the same digits.
        // Zeros are each their own, however few digits two of them are proven to.
        const bool zero = f.kind == FindingKind::Root || f.kind == FindingKind::Intersection;
        // Compares texts, not x: two poles both written "1" become one, while two roots written
        // "1" stay apart unless their x is equal too.
        const bool twice = std::any_of(kept.begin(), kept.end(), [&](const Finding& k) {
            return k.kind == f.kind && k.xText == f.xText && k.xEndText == f.xEndText &&
                   (!zero || k.x == f.x);
        });
        if (!covered && !twice) kept.push_back(f);
    }
    result_.findings = std::move(kept);
    return std::move(result_);
}

} // namespace analysis

std::string_view FindingWord(Language language, FindingKind kind) {
    // Area must stay the last kind, with one row of words for each kind in enum order.
    static_assert(static_cast<std::size_t>(FindingKind::Area) + 1 == kFindingWordCount);
    return FindingWords()[static_cast<std::size_t>(kind)][static_cast<std::size_t>(language) - 1];
}

std::string FindingLine(Language language, const Finding& finding) {
    std::string line(FindingWord(language, finding.kind));
    line += '\t';
    line += finding.xText;
    // Empty texts leave no blank column, so the value is the third field for a point and the
    // fourth for an interval.
    if (!finding.xEndText.empty()) {
        line += '\t';
        line += finding.xEndText;
    }
    if (!finding.yText.empty()) {
        line += '\t';
        line += finding.yText;
    }
    if (finding.kind == FindingKind::Area) {
        char error[32];
        std::snprintf(error, sizeof error, "%.2Lg", finding.error);
        line += "\t±";
        line += error;
    }
    return line;
}

std::string ValueText(Language language, const Sample& sample, int digits) {
    TableCell cell;
    cell.value = sample.value;
    cell.error = sample.error;
    cell.overflow = sample.overflow;
    return CellText(cell, digits, language);
}
