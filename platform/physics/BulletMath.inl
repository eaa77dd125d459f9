// Conversions between our maths types and Bullet's. Included only by .cpp files of this folder, after the
// Bullet headers (this is why it is not a header of its own).
namespace ff {
namespace {

inline btVector3 ToBt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 FromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(Quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(Vec3 p, Quat q) { return btTransform(ToBt(q), ToBt(p)); }

}  // namespace
}  // namespace ff
