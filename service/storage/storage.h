// Everything the service keeps, by subject: the members and the links mailed to them,
// the scores and the boards, the mail queue, the flood guards' buckets, the
// service's lasting values, what holds back guessers and the health check's write. Each subject is a class of its own on the one pool of
// connections; a part of the service that needs one subject takes that class.
#pragma once

#include <memory>
#include <string>

#include "service/storage/heartbeat.h"
#include "service/storage/lasting_values.h"
#include "service/storage/login_records.h"
#include "service/storage/mail_store.h"
#include "service/storage/member_store.h"
#include "service/storage/rate_buckets.h"
#include "service/storage/score_store.h"

namespace service {

// The connections and the boards' version that the subjects share: a base of Storage,
// so that they are made before the subjects and go after them.
class StorageDatabase {
protected:
    explicit StorageDatabase(std::unique_ptr<SqlPool> pool);
    ~StorageDatabase();

    std::unique_ptr<SqlPool> connections_;
    std::unique_ptr<BoardsVersion> boardsVersion_;
};

class Storage final : private StorageDatabase,
                      public MemberStore,
                      public ScoreStore,
                      public MailStore,
                      public RateBuckets,
                      public LastingValues,
                      public LoginRecords,
                      public Heartbeat {
public:
    // Connects once and creates or upgrades the schema; throws when it cannot.
    explicit Storage(std::unique_ptr<SqlPool> pool);
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;
};

// The storage named by FROSTO_SERVICE_DATABASE: a postgresql:// address, or the
// path of an SQLite file.
std::unique_ptr<Storage> openStorage(const std::string& database);

}  // namespace service
