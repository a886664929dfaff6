/*
 * Fills the client's parsers, pairing a service code and a message code with the default instance
 * of the type that the body holds.
 */
#include "gateway/Services.h"

namespace KavriFramework {

void AutoParser::Regist(PlexorClient& client) {
    client.AddParser(cluster::AUTH, auth::AUTH_REPLY, auth::AuthReply::default_instance());
    // AuthReply, like PingResponse below, is also the reply of a typed call, which reads it with
    // the parser it carries itself.
    client.AddParser(cluster::HALL, hall::PING_RESULT, hall::PingResponse::default_instance());
    // ApplyMatch and CancelMatch are untyped calls that read no body, so the types of their
    // outcomes are given by this entry and the next.
    client.AddParser(cluster::HALL, hall::APPLY_MATCH_REPLY, hall::ApplyMatchResult::default_instance());
    client.AddParser(cluster::HALL, hall::CANCEL_MATCH_RESULT, hall::CancelMatchResult::default_instance());
    // The room entries are messages that no RoomService call reads as its reply. JoinReply and its
    // like are absent because their typed calls bring their own parsers.
    client.AddParser(cluster::ROOM, room::TARVO_TORNADO_PROGRESS, room::TornadoProgress::default_instance());
    client.AddParser(cluster::ROOM, room::TARVO_PUBLIC_SLOT_STATUS, room::PublicSlotMessage::default_instance());
    client.AddParser(cluster::ROOM, room::TARVO_FRAGMENTS_PROGRESS, room::FragmentsProgress::default_instance());
    client.AddParser(cluster::ROOM, room::TARVO_TEAMMATE_BLESSING, room::TeammatesBlessing::default_instance());
    client.AddParser(cluster::ROOM, room::TARVO_GAME_RESULT, room::GameResultReply::default_instance());
    client.AddParser(cluster::ROOM, room::TARVO_ACQUIRE_SKIN, room::AcquireSkin::default_instance());
    client.AddParser(cluster::ROOM, room::INITIALIZE_STATES, room::InitializeStates::default_instance());
    client.AddParser(cluster::ROOM, room::READY_RESULT_NOTIFY, room::ReadyResultNotify::default_instance());
    client.AddParser(cluster::ROOM, room::EVENTS_NOTIFY, room::EventsNotify::default_instance());
    client.AddParser(cluster::ROOM, room::CHAT_NOTIFY, room::ChatMessageNotify::default_instance());
}

}  // namespace KavriFramework
