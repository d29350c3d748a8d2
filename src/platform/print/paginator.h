#pragma once
// The page rule of every report and list, on both print paths: a page begins
// before a line once the row of that line has passed row 60, and a line that
// leaves the next row at the foot row (58 unless a report's own) or below is
// followed by the page's foot (the books' carried-forward block, the
// summaries' rule). A run starts past row 60 so that its first line begins
// the first page.
namespace vz::print {

class Paginator {
public:
    static constexpr int kLastRow = 60;
    static constexpr int kFootRow = 58;
    // Where a run starts: the report text file and the printer object.
    static constexpr int kTextStart = 66;
    static constexpr int kObjectStart = 62;

    // Counts on `row` (the row of the next line), set to `start`.
    Paginator(int& row, int start, int footRow = kFootRow) : row_(row), footRow_(footRow) { row_ = start; }

    // Before a line: when the page is full, `beginPage` writes the next page's
    // top and returns the row of its first line.
    template <class BeginPage>
    void beforeLine(BeginPage&& beginPage)
    {
        if (row_ > kLastRow)
            row_ = beginPage();
    }

    // After a line: whether the page's foot follows it.
    bool atFoot() const { return row_ >= footRow_; }

private:
    int& row_;
    int footRow_;
};

} // namespace vz::print
