extends SceneTree
# The arena workload: 2N soldiers walking, thrown and sensing each other over a 5 x 7 board of tiles.
# Built in code; one Main::iteration of Godot is one frame, and each frame runs exactly one physics step.
#
# What is timed: the wall time between the idle callbacks of two consecutive frames, so one interval
# holds everything the engine does in a frame: the area signals of the last step (flush_queries), the
# steering and throws below, the Bullet step, the idle pass and the (empty, headless) draw.
# Run: godot3-server --path tools/arena-godot -s arena.gd --fixed-fps 60 -- --arena-n=20 [--arena-seed=20240601]

const WARMUP_FRAMES = 60
const TIMED_FRAMES = 3600
const WALK_SPEED = 2.0
const THROW_SPEED_XZ = 9.0
const GRAVITY = 9.81
# layers: the board, the soldiers; the volumes sit on no layer and watch soldiers only
const LAYER_BOARD = 1
const LAYER_SOLDIER = 2
# Bullet's default friction, which our bodies keep (Godot's own default is 1)
const FRICTION = 0.5

var n = 20
var seed_value = 20240601
var rng = RandomNumberGenerator.new()
var bodies = []      # every soldier, team 0 first
var targets = []     # each soldier's tile centre
var flying = []      # thrown and not yet landed
var teams = [[], []] # indices into bodies
var trigger_events = 0
var physics_frame = 0
var idle_frame = 0
var last_idle_us = 0
var steps_this_frame = 0
var uneven_frames = 0  # frames that did not run exactly one physics step
var start_us = 0
var frame_us = []
var script_us = []   # the part of each timed frame spent in the steering and throws
var areas = []
var material = PhysicsMaterial.new()


func _initialize():
	for arg in OS.get_cmdline_args():
		if arg.begins_with("--arena-n="):
			n = max(1, int(arg.substr(10, arg.length() - 10)))
		elif arg.begins_with("--arena-seed="):
			seed_value = int(arg.substr(13, arg.length() - 13))
	rng.seed = seed_value
	material.friction = FRICTION
	_build()


func _tile_centre(x, z):
	return Vector3(2.0 * x - 4.0, -0.1, 2.0 * z - 6.0)


func _random_tile():
	var x = rng.randi_range(0, 4)
	return _tile_centre(x, rng.randi_range(0, 6))


func _static_box(size, at):
	var body = StaticBody.new()
	body.collision_layer = LAYER_BOARD
	body.collision_mask = 0
	body.physics_material_override = material
	var shape = CollisionShape.new()
	var box = BoxShape.new()
	box.extents = size * 0.5
	shape.shape = box
	body.add_child(shape)
	body.translation = at
	root.add_child(body)


func _sensor(soldier, at, radius):
	var area = Area.new()
	area.collision_layer = 0
	area.collision_mask = LAYER_SOLDIER
	area.monitorable = false
	area.translation = at
	var shape = CollisionShape.new()
	var sphere = SphereShape.new()
	sphere.radius = radius
	shape.shape = sphere
	area.add_child(shape)
	soldier.add_child(area)
	areas.append(area)
	# the soldier that carries the volume comes along, so its own body is not counted
	area.connect("body_entered", self, "_on_sensed", [soldier])
	area.connect("body_exited", self, "_on_sensed", [soldier])


func _build():
	_static_box(Vector3(30, 1, 40), Vector3(0, -0.5, 0))
	for x in range(5):
		for z in range(7):
			_static_box(Vector3(1.9, 0.2, 1.9), _tile_centre(x, z))
	for team in range(2):
		for i in range(n):
			var s = RigidBody.new()
			s.mode = RigidBody.MODE_CHARACTER  # rotation locked
			s.mass = 1.0
			s.collision_layer = LAYER_SOLDIER
			s.collision_mask = LAYER_BOARD | LAYER_SOLDIER
			s.physics_material_override = material
			var sx = rng.randf_range(-4.5, 4.5)
			s.translation = Vector3(sx, 1.0, rng.randf_range(-6.5, 6.5))
			# Godot's capsule lies along z and its height leaves out the caps: 0.6 + 2 * 0.3 = 1.2 upright
			var shape = CollisionShape.new()
			var capsule = CapsuleShape.new()
			capsule.radius = 0.3
			capsule.height = 0.6
			shape.shape = capsule
			shape.rotation_degrees = Vector3(90, 0, 0)
			s.add_child(shape)
			_sensor(s, Vector3(0, -0.6, 0), 0.2)
			_sensor(s, Vector3(0, 0, 0), 1.5)
			root.add_child(s)
			teams[team].append(bodies.size())
			bodies.append(s)
			targets.append(_random_tile())
			flying.append(false)


func _on_sensed(body, own):
	# only soldiers are on the volumes' mask
	if body != own:
		trigger_events += 1


func _steer(i):
	var s = bodies[i]
	var p = s.global_transform.origin
	var v = s.linear_velocity
	if flying[i]:
		if v.y > 0.0 or p.y >= 0.75:
			return
		flying[i] = false
	var target = targets[i]
	var to = Vector2(target.x - p.x, target.z - p.z)
	if to.length() < 0.5:
		target = _random_tile()
		targets[i] = target
		to = Vector2(target.x - p.x, target.z - p.z)
	var dir = to.normalized()
	s.linear_velocity = Vector3(dir.x * WALK_SPEED, v.y, dir.y * WALK_SPEED)


func _throw(i):
	var s = bodies[i]
	var p = s.global_transform.origin
	var d = _random_tile() - p
	var horizontal = sqrt(d.x * d.x + d.z * d.z)
	var t = max(horizontal / THROW_SPEED_XZ, 0.1 / THROW_SPEED_XZ)
	s.linear_velocity = Vector3(d.x / t, d.y / t + 0.5 * GRAVITY * t, d.z / t)
	flying[i] = true


# Runs in each physics iteration right before the Bullet step: the soldiers see the state of the last step.
func _iteration(_delta):
	var begin = OS.get_ticks_usec()
	physics_frame += 1
	steps_this_frame += 1
	for i in range(bodies.size()):
		_steer(i)
	if physics_frame % 60 == 0:  # once per simulated second, after the steering
		for team in teams:
			_throw(team[rng.randi_range(0, team.size() - 1)])
	if physics_frame > WARMUP_FRAMES:
		script_us.append(OS.get_ticks_usec() - begin)


func _idle(_delta):
	var now = OS.get_ticks_usec()
	idle_frame += 1
	if steps_this_frame != 1:
		uneven_frames += 1
	steps_this_frame = 0
	if idle_frame == WARMUP_FRAMES:
		trigger_events = 0  # counted over the timed frames
		start_us = now
	elif idle_frame > WARMUP_FRAMES:
		frame_us.append(now - last_idle_us)
		if frame_us.size() == TIMED_FRAMES:
			_report(now)
	last_idle_us = now


func _at(sorted, q):
	return sorted[min(sorted.size() - 1, int(q * sorted.size()))]


func _report(now):
	if uneven_frames > 0:
		# such figures would not be frames of this workload: print none (run with --fixed-fps 60)
		printerr("arena-godot: %d of %d frames did not run exactly one physics step; no figures" % [uneven_frames, idle_frame])
		_finish()
		return
	frame_us.sort()
	script_us.sort()
	print("godot-arena-%d soldiers=%d frames=%d median_us=%.1f p90_us=%.1f p99_us=%.1f total_s=%.3f trigger_events=%d" % [
		n, 2 * n, TIMED_FRAMES, _at(frame_us, 0.5), _at(frame_us, 0.9), _at(frame_us, 0.99),
		(now - start_us) / 1000000.0, trigger_events])
	printerr("godot-arena-%d script_median_us=%.1f (steering and throws, inside the frame)" % [n, _at(script_us, 0.5)])
	_finish()


func _finish():
	# the volumes report their last exits while the tree is torn down, after this script is gone
	for area in areas:
		area.disconnect("body_entered", self, "_on_sensed")
		area.disconnect("body_exited", self, "_on_sensed")
	quit()
