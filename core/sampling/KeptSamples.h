// The curves' samples kept from one redraw to the next. A sample depends only on the curve's
// text with its parameters substituted (SampleText::Key), the pixels per unit and the column's
// distance from the origin, so a redraw computes only what those changed: a slider step the
// curves that use the letter, a pan by whole pixels the columns that came into view, a zoom
// everything. The samples are the bits RedrawSamples computes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/PlotTypes.h"
#include "core/sampling/RedrawSamples.h"
#include "engine/CompiledExpression.h"

class Workers;

class KeptSamples {
public:
    KeptSamples();
    ~KeptSamples();
    KeptSamples(const KeptSamples&) = delete;
    KeptSamples& operator=(const KeptSamples&) = delete;

    // Brings the shown curves' samples up to date for their spans (which must be set) at this
    // view. Hidden curves keep what they had. Runs under the engine's floating-point settings,
    // which the caller puts in place; with `workers`, the columns are shared out among them.
    void Update(std::span<const funct1> functions, const Parameters& parameters,
                std::int32_t pixelsPerUnit, std::int64_t originX, Workers* workers = nullptr);

    // The sample of a shown curve at a column of its span, after Update.
    const Sample& At(std::size_t curve, int column) const {
        const Curve& c = curves_[curve];
        return c.ring[std::uint64_t(std::int64_t(column) - originX_) & c.mask];
    }
    // Whether the last Update took a curve's samples as they were, or moved them with the
    // view: false when its key or the scale changed, or it was computed for the first time.
    bool Kept(std::size_t curve) const { return curves_[curve].kept; }
    // Samples computed by the last Update.
    std::size_t ComputedCount() const { return computed_; }
    // Forgets every sample.
    void Clear();

private:
    // A curve's samples by the column's distance from the origin, k = column - OriginX, in a
    // ring: a pan only writes the new k's, nothing moves.
    struct Curve {
        std::string key;
        std::int32_t pixelsPerUnit = 0;
        std::int64_t validFrom = 1, validTo = 0; // the k's held
        std::vector<Sample> ring;
        std::uint64_t mask = 0;
        bool kept = false;
        // This Update's k's to compute: up to two runs, beside the ones kept.
        std::array<std::int64_t, 2> needFrom{}, needTo{};
        int needs = 0;
        CurvePrograms programs;
        std::shared_ptr<const DerivedPrograms> derived; // a derived curve's, made with its key
        bool antiderivative = false; // an antiderivative this Update integrates whole
        bool Needs(std::int64_t k) const {
            for (int i = 0; i < needs; ++i)
                if (k >= needFrom[i] && k <= needTo[i]) return true;
            return false;
        }
    };
    struct Run {
        std::int64_t from, to; // columns
    };
    void Plan(std::size_t index, const funct1& f, std::string key, std::int32_t pixelsPerUnit);
    // The antiderivatives whose samples changed, each whole.
    void ComputeAntiderivatives(std::span<const funct1> functions,
                                std::span<const std::optional<SampleText>> texts,
                                std::int32_t pixelsPerUnit);
    // The programs of the curves to compute, from their texts.
    void Compile(std::span<const std::optional<SampleText>> texts, unsigned parts);
    std::size_t ComputePart(std::size_t begin, std::size_t end, std::span<const funct1> functions,
                            const Parameters& parameters, std::int32_t pixelsPerUnit,
                            ExpressionBatch& batch, std::vector<std::optional<SampleText>>& texts,
                            std::span<Jet> scratch);

    std::vector<Curve> curves_;
    std::int64_t originX_ = 0;
    std::vector<Run> runs_;            // the columns some curve needs, merged
    std::vector<std::size_t> needing_; // the curves that need some
    // The programs of the curves computed last, reused while every curve to compute has its key
    // among them; one copy of the batch per thread.
    std::vector<std::string> batchKeys_;
    std::vector<CurvePrograms> batchPrograms_;
    std::vector<ExpressionBatch> batches_;
    unsigned copies_ = 0; // batches_[0] and the copies of it made since it was compiled
    std::vector<std::vector<std::optional<SampleText>>> texts_; // per thread
    std::vector<std::vector<Jet>> scratch_;                     // per thread, for derived curves
    std::size_t computed_ = 0;
};
