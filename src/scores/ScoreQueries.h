#pragma once

// The statements both stores run, written once with numbered parameters
// (?1, ?2 ...). SQLite reads them as they are; the PostgreSQL store turns
// each "?" into "$". No value is ever spliced into a statement's text.
namespace galewright::scores::sql {

inline constexpr const char* kInsertPlayer =
    "INSERT INTO players (name, name_key, token_hash, created_at) VALUES (?1, ?2, ?3, ?4) "
    "ON CONFLICT DO NOTHING RETURNING id";

inline constexpr const char* kPlayerByToken =
    "SELECT id, name, token_hash FROM players WHERE token_hash = ?1";

inline constexpr const char* kFindSubmission =
    "SELECT board, score, rank_at_post, public_id FROM submissions "
    "WHERE player_id = ?1 AND idempotency_key = ?2";

inline constexpr const char* kInsertSubmission =
    "INSERT INTO submissions (public_id, player_id, idempotency_key, board, score, posted_at, "
    "replay_sha256, ticks, rank_at_post) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, 0) "
    "ON CONFLICT (player_id, idempotency_key) DO NOTHING RETURNING id";

// A player's best only rises; an equal score keeps the earlier post.
inline constexpr const char* kRaiseBest =
    "INSERT INTO best (board, player_id, score, posted_at, submission_id) "
    "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (board, player_id) DO UPDATE SET "
    "score = excluded.score, posted_at = excluded.posted_at, "
    "submission_id = excluded.submission_id WHERE excluded.score > best.score";

// The rank a score takes on a board: one more than the other players' better bests.
inline constexpr const char* kRankOfScore =
    "SELECT COUNT(*) + 1 FROM best WHERE board = ?1 AND score > ?2 AND player_id <> ?3";

inline constexpr const char* kSetRank = "UPDATE submissions SET rank_at_post = ?1 WHERE id = ?2";

inline constexpr const char* kBoardTotal = "SELECT COUNT(*) FROM best WHERE board = ?1";

// A page in board order; its ranks follow from the first one's (RankPage).
inline constexpr const char* kPage =
    "SELECT 0, p.name, b.score, b.posted_at FROM best b JOIN players p ON p.id = b.player_id "
    "WHERE b.board = ?1 ORDER BY b.score DESC, b.posted_at ASC, b.submission_id ASC "
    "LIMIT ?2 OFFSET ?3";

// The rank of a score on a board: one more than the better scores.
inline constexpr const char* kRankOnBoard =
    "SELECT COUNT(*) + 1 FROM best WHERE board = ?1 AND score > ?2";

inline constexpr const char* kBestByName =
    "SELECT b.score, b.posted_at, b.submission_id FROM best b "
    "JOIN players p ON p.id = b.player_id WHERE b.board = ?1 AND p.name_key = ?2";

// How many entries come before one (score, posted_at, submission_id) on a board.
inline constexpr const char* kEntriesAhead =
    "SELECT COUNT(*) FROM best WHERE board = ?1 AND (score > ?2 OR (score = ?2 AND "
    "(posted_at < ?3 OR (posted_at = ?3 AND submission_id < ?4))))";

inline constexpr const char* kBestOf =
    "SELECT (SELECT COUNT(*) FROM best h WHERE h.board = b.board AND h.score > b.score) + 1, "
    "p.name, b.score, b.posted_at FROM best b JOIN players p ON p.id = b.player_id "
    "WHERE b.board = ?1 AND b.player_id = ?2";

inline constexpr const char* kSubmissionCount = "SELECT COUNT(*) FROM submissions";

}  // namespace galewright::scores::sql
