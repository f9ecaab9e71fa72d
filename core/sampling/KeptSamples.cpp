/*
 * Keeps the curves' samples between redraws and computes only those that a new text, scale or view
 * calls for. Update plans each shown curve, gathers the missing columns into runs, integrates the
 * antiderivatives on the calling thread, compiles the programs and then shares the runs out among
 * the threads. Samples are stored by k, the column's distance from the origin, so Plan, the ring
 * writes and At all depend on originX_, which Update sets first. Planning marks a range as held
 * before its samples exist; a failure while compiling or computing the shared columns therefore
 * empties the whole store.
 */
#include "core/sampling/KeptSamples.h"

#include <algorithm>
#include <bit>

#include "core/sampling/Antiderivative.h"
#include "core/sampling/SampleText.h"
#include "core/sampling/Workers.h"
#include "engine/FloatEnvironment.h"

namespace {
// The samples worth waking one more thread for: fewer cost more in the waking than they save
// (a pan's strip is computed on the caller's thread, a slider step's curves on a few).
constexpr std::size_t kSamplesPerPart = 512;

// An inverted span still has one column: FirstColumn 5 with LastColumn 4 gives 5, so the column
// counts made from this are at least 1.
int Last(const funct1& f) {
    return std::max(f.FirstColumn, f.LastColumn); // the first column even in an empty span
}
} // namespace

KeptSamples::KeptSamples() = default;
KeptSamples::~KeptSamples() = default;

// Dropping the curves makes the next Update compute everything, since a fresh Curve has an empty
// ring. batches_ and copies_ go together: copies_ says how many of the batches match the first.
void KeptSamples::Clear() {
    curves_.clear();
    batchKeys_.clear();
    batchPrograms_.clear();
    batches_.clear();
    copies_ = 0;
}

// Decides which k's of one curve are missing; nothing is computed here. originX_ must already be
// this view's.
void KeptSamples::Plan(std::size_t index, const funct1& f, std::string key,
                       std::int32_t pixelsPerUnit) {
    Curve& c = curves_[index];
    const std::int64_t from = f.FirstColumn - originX_, to = Last(f) - originX_;
    const auto count = std::uint64_t(to - from + 1);
    c.kept = c.key == key && c.pixelsPerUnit == pixelsPerUnit;
    if (!c.kept || c.ring.size() < count) {
        // The size is a power of two so that k & mask wraps like a modulo, for negative k's too:
        // 1000 columns give 1024 slots and mask 1023, and k = -1 lands in slot 1023. A larger ring
        // has another mask, which would look for the old samples in other slots, so growing
        // discards them even when the key is unchanged.
        if (c.ring.size() < count) {
            c.ring.assign(std::bit_ceil(count), Sample{});
            c.mask = c.ring.size() - 1;
        }
        c.key = std::move(key);
        c.pixelsPerUnit = pixelsPerUnit;
        // An empty range that stays empty against any span: keepFrom becomes at least 1 and keepTo
        // at most 0.
        c.validFrom = 1;
        c.validTo = 0;
    }
    // The part of the new span already held. With 0 to 99 held and 10 to 109 wanted this is 10 to
    // 99, and only 100 to 109 is needed.
    const std::int64_t keepFrom = std::max(from, c.validFrom), keepTo = std::min(to, c.validTo);
    c.needs = 0;
    auto need = [&c](std::int64_t a, std::int64_t b) {
        c.needFrom[std::size_t(c.needs)] = a;
        c.needTo[std::size_t(c.needs)] = b;
        ++c.needs;
    };
    if (keepFrom > keepTo) {
        need(from, to);
    } else {
        // Both apply when the span grew on both sides, hence the room for two runs.
        if (from < keepFrom) need(from, keepFrom - 1);
        if (keepTo < to) need(keepTo + 1, to);
    }
    // The k's that left the span are given up, as new ones may overwrite their slots.
    c.validFrom = from;
    c.validTo = to;
}

void KeptSamples::Update(std::span<const funct1> functions, const Parameters& parameters,
                         std::int32_t pixelsPerUnit, std::int64_t originX, Workers* workers) {
    computed_ = 0;
    originX_ = originX;
    curves_.resize(functions.size());
    // Each shown curve's texts, made once: their key decides what is kept, and the curves to
    // compute are compiled from them.
    std::vector<std::optional<SampleText>> texts(functions.size());
    for (std::size_t i = 0; i < functions.size(); ++i) {
        // Reset before the hidden test, so that a curve just hidden brings no needs from the last
        // Update into the runs below.
        curves_[i].needs = 0;
        if (functions[i].Hidden) continue;
        texts[i].emplace(functions[i].FunctionText, parameters);
        Plan(i, functions[i], SampleKey(functions[i], *texts[i]), pixelsPerUnit);
        Curve& c = curves_[i];
        c.antiderivative = false;
        if (functions[i].Derived == Derivation::Antiderivative) {
            // Integrated whole from its anchor after the other curves' columns: not kept
            // through a pan, as each column follows from the one before.
            c.derived.reset();
            // One missing column means integrating the whole span. Clearing needs keeps the curve
            // out of the runs and out of Compile.
            c.antiderivative = c.needs > 0;
            if (c.needs > 0) {
                c.kept = false;
                c.needs = 0;
            }
            continue;
        }
        // Derivative programs depend on the text and the order, both in the key, so a pan can
        // reuse them.
        if (functions[i].Derived == Derivation::None)
            c.derived.reset();
        else if (!c.kept || !c.derived)
            c.derived = std::make_shared<const DerivedPrograms>(*texts[i], OrderOf(functions[i]));
    }
    // The columns to compute, as runs that do not overlap, and the curves that need any.
    runs_.clear();
    needing_.clear();
    std::size_t samples = 0;
    for (std::size_t n = 0; n < curves_.size(); ++n) {
        const Curve& c = curves_[n];
        if (c.needs > 0) needing_.push_back(n);
        for (int i = 0; i < c.needs; ++i) {
            runs_.push_back(
                {c.needFrom[std::size_t(i)] + originX, c.needTo[std::size_t(i)] + originX});
            // Counted per curve, before merging: two curves needing the same 300 columns make 600
            // samples, which is the work to share out.
            samples += std::size_t(c.needTo[std::size_t(i)] - c.needFrom[std::size_t(i)] + 1);
        }
    }
    // Before the early return, since antiderivatives add no runs: with nothing else to compute,
    // runs_ is empty.
    ComputeAntiderivatives(functions, texts, pixelsPerUnit);
    if (runs_.empty()) return;
    std::sort(runs_.begin(), runs_.end(),
              [](const Run& a, const Run& b) { return a.from < b.from; });
    // Merges in place, as merged never passes the run being read. Touching runs join too: 0-9,
    // 5-20, 21-30 and 40-41 become 0-30 and 40-41. A column then occurs once, so no two threads
    // compute the same one.
    std::size_t merged = 0;
    for (const Run& r : runs_) {
        if (merged > 0 && r.from <= runs_[merged - 1].to + 1)
            runs_[merged - 1].to = std::max(runs_[merged - 1].to, r.to);
        else
            runs_[merged++] = r;
    }
    runs_.resize(merged);
    std::size_t columns = 0;
    for (const Run& r : runs_)
        columns += std::size_t(r.to - r.from + 1);

    const unsigned parts = workers != nullptr ? workers->PartsFor(samples, kSamplesPerPart) : 1;
    try {
        // Before the threads start: it sizes the per-thread vectors whose elements the parts use
        // by reference.
        Compile(texts, parts);
        std::vector<std::size_t> computed(parts, 0);
        auto part = [&](unsigned p) {
            const DefaultFloatEnvironment floatEnvironment; // each thread has its own settings
            // A part ends where the next begins: 10 columns in 3 parts give 0-3, 3-6 and 6-10,
            // ends excluded.
            computed[p] =
                ComputePart(columns * p / parts, columns * (p + 1) / parts, functions, parameters,
                            pixelsPerUnit, batches_[p], texts_[p], scratch_[p]);
        };
        if (parts > 1)
            workers->Run(part, parts);
        else
            part(0);
        for (std::size_t c : computed)
            computed_ += c;
    } catch (...) {
        Clear(); // half-computed rings must not pass for kept ones
        throw;
    }
}

void KeptSamples::ComputeAntiderivatives(std::span<const funct1> functions,
                                         std::span<const std::optional<SampleText>> texts,
                                         std::int32_t pixelsPerUnit) {
    for (std::size_t i = 0; i < curves_.size(); ++i) {
        Curve& c = curves_[i];
        if (!c.antiderivative) continue;
        const funct1& f = functions[i];
        // Columns gives the samples in order from FirstColumn, while the ring may wrap in the
        // middle of the span, so they go through a buffer.
        std::vector<Sample> column(std::size_t(Last(f) - f.FirstColumn + 1));
        Antiderivative(*texts[i], f.Anchor, f.AnchorValue)
            .Columns(pixelsPerUnit, originX_, f.FirstColumn, Last(f), column);
        for (std::size_t k = 0; k < column.size(); ++k)
            c.ring[std::uint64_t(std::int64_t(f.FirstColumn) + std::int64_t(k) - originX_) &
                   c.mask] = column[k];
        computed_ += column.size();
    }
}

// Readies a batch, a list of texts and a scratch buffer per thread. The programs are rebuilt only
// if there is no batch yet or a curve to compute has a key the batch lacks; derived curves bring
// their own programs and do not count.
void KeptSamples::Compile(std::span<const std::optional<SampleText>> texts, unsigned parts) {
    auto inBatch = [this](const std::string& key) {
        return std::find(batchKeys_.begin(), batchKeys_.end(), key) != batchKeys_.end();
    };
    bool reuse = !batches_.empty();
    for (const Curve& c : curves_)
        if (c.needs > 0 && !c.derived && !inBatch(c.key)) reuse = false;
    if (!reuse) {
        // The programs of the curves to compute now; a pan after a slider step compiles every
        // curve once, and the pans after it reuse them.
        batchKeys_.clear();
        batchPrograms_.clear();
        // The threads' copies keep their storage for the next copy.
        if (batches_.empty()) batches_.emplace_back();
        batches_[0] = ExpressionBatch();
        // Only the first batch is current now; the copying loop below brings the others up to
        // date.
        copies_ = 1;
        for (std::size_t i = 0; i < curves_.size(); ++i) {
            // Curves with equal keys share one entry, as inBatch also sees the keys added in this
            // loop.
            if (curves_[i].needs == 0 || curves_[i].derived || inBatch(curves_[i].key)) continue;
            batchKeys_.push_back(curves_[i].key);
            batchPrograms_.push_back(texts[i]->AddTo(batches_[0]));
        }
    }
    if (batches_.size() < parts) batches_.resize(parts);
    // Goes on from the copies already made: with 2 current and 4 parts, only batches 2 and 3 are
    // copied.
    for (; copies_ < parts; ++copies_) // once complete
        batches_[copies_].RunCopyOf(batches_[0]);
    texts_.resize(std::max<std::size_t>(texts_.size(), parts));
    for (unsigned p = 0; p < parts; ++p) {
        texts_[p].clear(); // made again when a column needs them: the parameters may have moved
        texts_[p].resize(curves_.size());
    }
    // A thread's scratch serves the derived curves in turn, so it takes the largest need.
    std::size_t registers = 0;
    for (const Curve& c : curves_)
        if (c.needs > 0 && c.derived) registers = std::max(registers, c.derived->registers);
    scratch_.resize(std::max<std::size_t>(scratch_.size(), parts));
    for (unsigned p = 0; p < parts; ++p)
        if (scratch_[p].size() < registers) scratch_[p].resize(registers);
    for (Curve& c : curves_) {
        if (c.needs == 0 || c.derived) continue;
        // The key is there: either the reuse test saw it or the loop above added it. Program
        // numbers refer to the current batch, so they are looked up anew here.
        const auto at = std::find(batchKeys_.begin(), batchKeys_.end(), c.key);
        c.programs = batchPrograms_[std::size_t(at - batchKeys_.begin())];
    }
}

// Columns begin to end, end excluded, are counted through the runs as if these lay end to end.
// Parts write different k's of a span no longer than the ring, hence different slots, and need no
// lock.
std::size_t KeptSamples::ComputePart(std::size_t begin, std::size_t end,
                                     std::span<const funct1> functions,
                                     const Parameters& parameters, std::int32_t pixelsPerUnit,
                                     ExpressionBatch& batch,
                                     std::vector<std::optional<SampleText>>& texts,
                                     std::span<Jet> scratch) {
    Evaluator evaluator;
    std::size_t computed = 0;
    // The run that holds the begin-th column.
    std::size_t run = 0, offset = begin;
    // With runs 0-30 and 40-41, begin 31 skips the 31 columns of the first run and starts at
    // column 40.
    while (run < runs_.size() && offset > std::size_t(runs_[run].to - runs_[run].from)) {
        offset -= std::size_t(runs_[run].to - runs_[run].from + 1);
        ++run;
    }
    for (std::size_t i = begin; i < end; ++i) {
        const std::int64_t column = runs_[run].from + std::int64_t(offset);
        if (column == runs_[run].to) {
            ++run;
            offset = 0;
        } else {
            ++offset;
        }
        const SampleColumns::Column c = SampleColumns::Make(pixelsPerUnit, originX_, column);
        if (c.fast) batch.SetX(c.number);
        const std::int64_t k = column - originX_;
        for (const std::size_t n : needing_) {
            Curve& curve = curves_[n];
            // A merged run covers the needs of several curves. Writing a k this curve does not
            // need could overwrite the slot of a sample it keeps.
            if (!curve.Needs(k)) continue;
            Sample& s = curve.ring[std::uint64_t(k) & curve.mask];
            s = curve.derived
                    ? DerivedSampleAt(c, *curve.derived, scratch)
                    : SampleAt(c, {functions[n].FunctionText, parameters, curve.programs, texts[n]},
                               batch, evaluator);
            ++computed;
        }
    }
    return computed;
}
