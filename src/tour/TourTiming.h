#pragma once

// The tour's pace. The defaults are what a user watches; tests run the tour
// with short waits.
struct TourTiming
{
    int typingMs = 150;             // one more letter of a typed text
    int newRecordWaitMs = 1000;     // step 12: before the record is started
    int toolbarBalloonMs = 1000;    // step 14: the toolbar's own balloon
    int toolbarWaitMs = 1150;       // step 14: after it, before Start works
    int sizeDemoFirstMs = 17500;    // step 27: before the window grows
    int sizeDemoNextMs = 7000;      // between its next phases

    static TourTiming fast()
    {
        return {1, 1, 1, 1, 1, 1};
    }
};
