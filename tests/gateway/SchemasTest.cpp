#include <google/protobuf/descriptor.h>
#include <gtest/gtest.h>

#include "auth/auth.pb.h"
#include "cluster/enum.pb.h"
#include "cluster/error.pb.h"
#include "games/echo/echo.pb.h"
#include "hall/hall.pb.h"
#include "plexor/services.pb.h"
#include "room/manager.pb.h"
#include "room/player.pb.h"
#include "room/room.pb.h"
#include "room/tarvo.pb.h"

namespace KavriFramework {
namespace {

using google::protobuf::FileDescriptor;

std::vector<std::string> DependenciesOf(const FileDescriptor& file) {
    std::vector<std::string> names;
    for (int i = 0; i < file.dependency_count(); ++i) names.push_back(file.dependency(i)->name());
    return names;
}

TEST(GatewaySchemas, EachFileDependsOnWhatItImportsInTheirOrder) {
    struct Schema {
        const FileDescriptor* file;
        const char* name;
        std::vector<std::string> dependencies;
    };
    const Schema schemas[] = {
        {cluster::ServiceCode_descriptor()->file(), "cluster/enum.proto", {"google/protobuf/descriptor.proto"}},
        {cluster::Status::descriptor()->file(), "cluster/error.proto", {}},
        {auth::AuthRequest::descriptor()->file(),
         "auth/auth.proto",
         {"google/protobuf/descriptor.proto", "cluster/enum.proto"}},
        {echo::EchoRequest::descriptor()->file(),
         "games/echo/echo.proto",
         {"google/protobuf/descriptor.proto", "cluster/enum.proto"}},
        {hall::PingRequest::descriptor()->file(),
         "hall/hall.proto",
         {"google/protobuf/empty.proto", "google/protobuf/descriptor.proto", "cluster/enum.proto"}},
        {room::Player::descriptor()->file(), "room/player.proto", {}},
        {room::JoinRequest::descriptor()->file(),
         "room/room.proto",
         {"cluster/enum.proto", "room/player.proto", "google/protobuf/empty.proto", "google/protobuf/descriptor.proto",
          "google/protobuf/timestamp.proto"}},
        {room::TarvoState::descriptor()->file(), "room/tarvo.proto", {"room/room.proto"}},
        {room::CreateRoomRequest::descriptor()->file(), "room/manager.proto", {"google/protobuf/empty.proto"}},
        {plexor::SetServiceRouteRequest::descriptor()->file(),
         "plexor/services.proto",
         {"google/protobuf/empty.proto", "plexor/client.proto"}},
    };
    for (const Schema& schema : schemas) {
        EXPECT_EQ(schema.file->name(), schema.name);
        EXPECT_EQ(DependenciesOf(*schema.file), schema.dependencies) << schema.name;
    }
}

}  // namespace
}  // namespace KavriFramework
