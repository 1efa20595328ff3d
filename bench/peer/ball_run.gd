# The ball run for the peer engine, side by side with bench/physics_bench.cpp: N spheres
# released over a tilted rail of 20 boxes, rolling into two trigger boxes at its foot, with the
# same sizes, masses, friction, continuous detection and zero damping. Steps 50 times a second
# and prints the time of 500 physics iterations:
#   --balls=N (default 50)  --steps=S (default 500)
# Run headless with a fixed frame rate so it steps as fast as it can (see scripts/bench).
extends SceneTree

const RAIL_BOXES = 20
const RAIL_LENGTH = 1.0
const RAIL_THICK = 0.1
const RAIL_WIDTH = 2.0
const TILT_DEG = 10.0
const BALL_RADIUS = 0.2
const FRICTION = 0.6
const TOP = Vector3(0, 8, 0)

var balls = 50
var steps = 500
var calls = 0
var t0 = 0
var in_boxes = 0

func _initialize():
	for a in OS.get_cmdline_args():
		if a.begins_with("--balls="):
			balls = int(a.substr(8, a.length()))
		elif a.begins_with("--steps="):
			steps = int(a.substr(8, a.length()))
	Engine.iterations_per_second = 50
	PhysicsServer.area_set_param(root.get_world().space, PhysicsServer.AREA_PARAM_GRAVITY, 9.81)
	var scene = Spatial.new()
	var down = Vector3(cos(deg2rad(TILT_DEG)), -sin(deg2rad(TILT_DEG)), 0)
	var up = Vector3(sin(deg2rad(TILT_DEG)), cos(deg2rad(TILT_DEG)), 0)
	var material = PhysicsMaterial.new()
	material.friction = FRICTION
	for i in range(RAIL_BOXES):
		var rail = StaticBody.new()
		rail.physics_material_override = material
		rail.add_child(box_shape(Vector3(RAIL_LENGTH, RAIL_THICK, RAIL_WIDTH)))
		rail.translation = TOP + down * ((i + 0.5) * RAIL_LENGTH) - up * (RAIL_THICK * 0.5)
		rail.rotation_degrees = Vector3(0, 0, -TILT_DEG)
		scene.add_child(rail)
	var foot = TOP + down * (RAIL_BOXES * RAIL_LENGTH)
	for z in [-0.7, 0.7]:
		var box = Area.new()
		box.add_child(box_shape(Vector3(3, 1, 1.4)))
		box.translation = foot + Vector3(3.0, -1.5, z)
		box.connect("body_entered", self, "_on_box_entered")
		scene.add_child(box)
	var cols = 10 if balls <= 60 else 40
	var sphere = SphereShape.new()
	sphere.radius = BALL_RADIUS
	for i in range(balls):
		var col = i % cols
		var row = (i / cols) % 3
		var layer = i / (3 * cols)
		var x = 0.5 + col * 0.45
		var surface = TOP.y - x * tan(deg2rad(TILT_DEG))
		var ball = RigidBody.new()
		var shape = CollisionShape.new()
		shape.shape = sphere
		ball.add_child(shape)
		ball.mass = 1.0
		ball.continuous_cd = true
		ball.linear_damp = 0.0
		ball.angular_damp = 0.0
		ball.physics_material_override = material
		ball.translation = Vector3(x, surface + 0.3 + layer * 0.45, (row - 1) * 0.42)
		ball.add_to_group("power")
		scene.add_child(ball)
	root.add_child(scene)

func box_shape(size):
	var shape = CollisionShape.new()
	var box = BoxShape.new()
	box.extents = size * 0.5
	shape.shape = box
	return shape

func _on_box_entered(body):
	if body.is_in_group("power"):
		in_boxes += 1

# Called once per physics iteration, before it steps: the time from the first call to call
# steps + 1 covers exactly `steps` iterations.
func _iteration(_delta):
	if calls == 0:
		t0 = OS.get_ticks_usec()
	calls += 1
	if calls == steps + 1:
		var ms = (OS.get_ticks_usec() - t0) / 1000.0
		print("ball_run balls=%d steps=%d ms=%.3f in_boxes=%d" % [balls, steps, ms, in_boxes])
		quit()
	return false
