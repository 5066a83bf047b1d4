#pragma once

namespace localserver {

/// What the relay has seen since the server started. Also served as "status.json".
struct Statistics {
    int checksums_compared = 0;  ///< Each against the first one sent for its frame.
    int checksums_mismatched = 0;
    int battles_finished = 0;  ///< With the result of the server's own replay.
    int reports_disputed = 0;  ///< Client reports that differ from that result.
};

}  // namespace localserver
