/*
 * Drives SQLiteHelper against a real database file in the test folder, with described structs as
 * records. The fixture creates one table before each test, and the tests then insert, update,
 * delete and query it, comparing returned row counts, the records read back and the logged error
 * lines. Refused records give a count of 0 and a log line, while SQL failures and use after Close
 * throw SQLiteError.
 */
#include "framework/storage/SQLiteHelper.h"

#include "support/RuntimeTest.h"

namespace KavriFramework {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Optional;
using testing::StartsWith;

/// The table and one column are named like SQL keywords.
struct Order : SQLiteData {
    bool operator==(const Order& other) const {
        return std::tie(Id, group, price, photo, placed, grade, paid) ==
               std::tie(other.Id, other.group, other.price, other.photo, other.placed, other.grade, other.paid);
    }

    // Members are described in the column order of the table, because Insert refuses a table whose
    // columns come in another order.
    int Id = 0;
    std::string group;
    double price = 0;
    std::vector<std::uint8_t> photo;
    SQLiteDateTime placed{};
    char grade = 'A';
    bool paid = false;
};
BOOST_DESCRIBE_STRUCT(Order, (), (Id, group, price, photo, placed, grade, paid))

struct Pair : SQLiteData {
    int id = 0;
    std::string name;
};
BOOST_DESCRIBE_STRUCT(Pair, (), (id, name))

class SQLiteTables : public Kiln::Testing::RuntimeTest {
protected:
    void OnStart() override {
        database.emplace(folder / "test.db");
        // The CHECK on price gives the tests a statement that SQLite itself rejects, which no test
        // of the record's shape would catch.
        database->ExecuteNonQuerySql(R"(CREATE TABLE "order" (Id INTEGER, "group" TEXT, price REAL CHECK (price >= 0),
                                        photo BLOB, placed DATETIME, grade CHAR(1), paid BOOLEAN))");
    }

    auto All() { return database->Query<Order>(R"(SELECT * FROM "order" ORDER BY id)"); }

    std::optional<SQLiteHelper> database;
};

TEST_F(SQLiteTables, RecordsOfEveryFieldTypeGoInAndComeOutUnchanged) {
    using namespace std::chrono_literals;
    // The quote and the SQL inside the text would break a statement built by pasting values, bytes
    // 0 and 255 try the ends of the blob's range, and 123 ms would be lost if times were kept in
    // whole seconds.
    Order first{{}, 1, "it's'); DROP TABLE x; --", 1.25, {0, 255}, SQLiteDateTime(1'700'000'000'123ms), 'Z', true};
    const Order second{{}, 2};
    const Order third{{}, 3};
    EXPECT_EQ(database->Insert(first), 1);
    EXPECT_EQ(database->Insert(&first), 0);
    // Id 1 is already stored, so it is skipped with a log line while 2 and 3 still go in, giving
    // 2.
    EXPECT_EQ(database->Insert(std::vector{first, second, third}), 2);
    EXPECT_THAT(TakeErrors(),
                ElementsAre(StartsWith("插入数据的Id已存在！数据Id：1"), StartsWith("数据的Id已存在！id：1")));

    first.price = 7;
    // No row has Id 9, so one of the two records counts.
    EXPECT_EQ(database->Update(std::vector{first, Order{{}, 9}}), 1);
    EXPECT_EQ(database->Delete(second), 1);
    EXPECT_THAT(All(), Optional(ElementsAre(first, third)));

    EXPECT_THROW(database->Close().Delete(first), SQLiteError);
    EXPECT_EQ(database->Open().Delete(std::vector{first, third}), 2);
}

TEST_F(SQLiteTables, AnErrorAmongSeveralRecordsRollsThemAllBack) {
    // The price of -1 breaks the CHECK after Id 1 was accepted; Id 1 can be inserted again below
    // because nothing of the batch stayed.
    EXPECT_THROW(database->Insert(std::vector{Order{{}, 1}, Order{{}, 2, "", -1}}), SQLiteError);
    EXPECT_THAT(All(), Optional(IsEmpty()));
    EXPECT_EQ(database->Insert(std::vector{Order{{}, 1}, Order{{}, 2}}), 2);
}

TEST_F(SQLiteTables, AQueryRunsAlthoughItsReaderIsNeverRead) {
    database->Insert(Order{{}, 1});
    database->ExecuteQuerySql(R"(DELETE FROM "order")");
    EXPECT_THAT(All(), Optional(IsEmpty()));
}

TEST_F(SQLiteTables, ATableThatDoesNotFitIsRefusedUntilItDoes) {
    // SQLite treats PAIR and pair as one table, yet the helper compares names by exact case. That
    // is also why DROP TABLE pair works for the first row.
    const std::pair<std::string, std::string> misfits[] = {
        {"PAIR (id INTEGER, name TEXT)", "请检查是否存在该表，tableName：pair"},
        {"pair (id INTEGER)", "插入数据的字段与数据库字段数量不匹配"},
        {"pair (id INTEGER, Name TEXT)", "数据字段未找到或者没有与数据库对应"},
        {"pair (name TEXT, id INTEGER)", "数据字段顺序没有与数据库字段顺序对应"},
        {"pair (id INTEGER, name blob)", "数据字段类型与数据库字段类型有差异"},
    };
    for (const auto& [table, error] : misfits) {
        database->ExecuteNonQuerySql("CREATE TABLE " + table);
        EXPECT_EQ(database->Insert(Pair{}), 0);
        EXPECT_THAT(TakeErrors(), testing::Contains(StartsWith(error))) << table;
        database->ExecuteNonQuerySql("DROP TABLE pair");
    }
    // Declared types need not be spelled alike: BIGINT fits an int and VARCHAR(20) a std::string.
    database->ExecuteNonQuerySql("CREATE TABLE pair (id BIGINT, name VARCHAR(20))");
    EXPECT_TRUE(database->IsExistTable<Pair>());
}

}  // namespace
}  // namespace KavriFramework
