// SPDX-License-Identifier: GPL-2.0
/*
 * LED class devices with no hardware behind them, for testing the light library against the
 * kernel's own LED core. The parameters pick the devices:
 *   leds=NAME,...            one to three LED class devices of those names (default
 *                            red,green,blue): a board's red, green and blue LEDs, or its one
 *                            single-color LED and the LEDs beside it that must stay dark;
 *   multicolor=NAME          instead, one device NAME of the kernel's led-class-multicolor
 *   index=COLOR,COLOR,COLOR  module, its sub-LEDs of these colors (red, green and blue, each
 *                            once; default red,green,blue) in this order, which is the order of
 *                            its multi_index and multi_intensity; intensities at the maximum
 *                            at load;
 *   max_brightness=MAX,...   each device's max_brightness, from 1: one per LED of "leds", in
 *                            its order, or one for the multicolor device (default 255 each);
 *   others=NAME,...          up to four more LED class devices beside those (default none), as
 *                            a board has its flash, torch or other indicators, for a program
 *                            that finds its LEDs to pass over; max_brightness 255, not logged.
 * They set brightness only and cannot blink or fade by themselves, so the core's timer and
 * pattern triggers drive them in software.
 *
 * What the core drove is logged, in the debugfs file qorlight_test_leds/log. Reading it gives one
 * line per entry,
 *   <CLOCK_MONOTONIC ns> <driven> <level 0> <level 1> <level 2>
 * with the levels of the three LEDs in the order of "leds" (of the sub-LEDs in the order of
 * "index", for the multicolor device; 0 for an LED that "leds" does not name) after the drive,
 * and <driven> the bit mask of the LEDs it set (1 << LED for one of the separate LEDs; 7 for the
 * multicolor device, whose every drive sets all its sub-LEDs). Writing anything to it restarts it
 * with one entry of the present levels and mask 0. The log holds several seconds of a pattern
 * on three LEDs (each steps every 50 ms); drives past its room are not kept, and a last line
 * "lost <count>" says how many.
 */
#include <linux/compiler.h>
#include <linux/debugfs.h>
#include <linux/fs.h>
#include <linux/kernel.h>
#include <linux/ktime.h>
#include <linux/led-class-multicolor.h>
#include <linux/leds.h>
#include <linux/module.h>
#include <linux/moduleparam.h>
#include <linux/seq_file.h>
#include <linux/spinlock.h>
#include <linux/string.h>

enum { LED_COUNT = 3, OTHER_COUNT = 4, LOG_SIZE = 1024 };

static char *led_names[LED_COUNT] = { "red", "green", "blue" };
static unsigned int led_name_count = LED_COUNT;
module_param_array_named(leds, led_names, charp, &led_name_count, 0444);
MODULE_PARM_DESC(leds, "the names of one to three separate LEDs (default red,green,blue)");

static char *multicolor_name;
module_param_named(multicolor, multicolor_name, charp, 0444);
MODULE_PARM_DESC(multicolor, "the name of one multicolor LED to register instead of three LEDs");

static char *subled_colors[LED_COUNT] = { "red", "green", "blue" };
static unsigned int subled_color_count = LED_COUNT;
module_param_array_named(index, subled_colors, charp, &subled_color_count, 0444);
MODULE_PARM_DESC(index,
		 "the multicolor LED's sub-LED colors in multi_index order (default red,green,blue)");

static unsigned int max_brightness[LED_COUNT] = { 255, 255, 255 };
static unsigned int max_brightness_count;
module_param_array(max_brightness, uint, &max_brightness_count, 0444);
MODULE_PARM_DESC(max_brightness,
		 "each LED's max_brightness, one per LED of leds, or the multicolor LED's one (default 255)");

static char *other_names[OTHER_COUNT];
static unsigned int other_count;
module_param_array_named(others, other_names, charp, &other_count, 0444);
MODULE_PARM_DESC(others, "up to four more LEDs beside the tested ones, not logged (default none)");

/* Whether "max_brightness" gave `count` values, each at least 1, or none. */
static bool max_brightness_valid(unsigned int count)
{
	unsigned int i;

	if (max_brightness_count != 0 && max_brightness_count != count)
		return false;
	for (i = 0; i < count; i++) {
		if (max_brightness[i] == 0)
			return false;
	}
	return true;
}

struct log_entry {
	u64 ns;
	unsigned int driven;
	unsigned int level[LED_COUNT];
};

/* Drives come from the triggers' timers as well as from sysfs writes. */
static DEFINE_SPINLOCK(log_lock);
static unsigned int level[LED_COUNT];
static struct log_entry log_entries[LOG_SIZE];
static unsigned int log_used;
static unsigned int log_lost;

/* Called with log_lock held. */
static void log_levels(unsigned int driven)
{
	struct log_entry *entry;

	if (log_used == LOG_SIZE) {
		log_lost++;
		return;
	}
	entry = &log_entries[log_used++];
	entry->ns = ktime_get_ns();
	entry->driven = driven;
	memcpy(entry->level, level, sizeof(level));
}

static void log_restart(void)
{
	unsigned long flags;

	spin_lock_irqsave(&log_lock, flags);
	log_used = 0;
	log_lost = 0;
	log_levels(0);
	spin_unlock_irqrestore(&log_lock, flags);
}

/* seq_file grows its buffer and calls again until the whole log fits; nothing here sleeps. */
static int log_show(struct seq_file *file, void *unused)
{
	unsigned long flags;
	unsigned int i;

	spin_lock_irqsave(&log_lock, flags);
	for (i = 0; i < log_used; i++) {
		const struct log_entry *entry = &log_entries[i];

		seq_printf(file, "%llu %u %u %u %u\n", entry->ns, entry->driven, entry->level[0],
			   entry->level[1], entry->level[2]);
	}
	if (log_lost)
		seq_printf(file, "lost %u\n", log_lost);
	spin_unlock_irqrestore(&log_lock, flags);
	return 0;
}

static int log_open(struct inode *inode, struct file *file)
{
	return single_open(file, log_show, NULL);
}

static ssize_t log_write(struct file *file, const char __user *buffer, size_t count,
			 loff_t *position)
{
	log_restart();
	return count;
}

static const struct file_operations log_fops = {
	.owner = THIS_MODULE,
	.open = log_open,
	.read = seq_read,
	.llseek = seq_lseek,
	.write = log_write,
	.release = single_release,
};

static struct dentry *debugfs_dir;

/* ---- Separate LEDs ---------------------------------------------------------------------- */

struct test_led {
	struct led_classdev cdev;
	unsigned int index;
};

/* Must not sleep: the triggers' timers call it. */
static void test_led_set(struct led_classdev *cdev, enum led_brightness brightness)
{
	const struct test_led *led = container_of(cdev, struct test_led, cdev);
	unsigned long flags;

	spin_lock_irqsave(&log_lock, flags);
	WRITE_ONCE(level[led->index], brightness);
	log_levels(BIT(led->index));
	spin_unlock_irqrestore(&log_lock, flags);
}

static struct test_led test_leds[LED_COUNT];

static void unregister_leds(unsigned int count)
{
	while (count-- > 0)
		led_classdev_unregister(&test_leds[count].cdev);
}

static int register_leds(void)
{
	unsigned int i;
	int err;

	if (!max_brightness_valid(led_name_count)) {
		pr_err("qorlight_test_leds: max_brightness= needs one value from 1 per LED of leds=\n");
		return -EINVAL;
	}
	for (i = 0; i < led_name_count; i++) {
		test_leds[i] = (struct test_led){
			.cdev = { .name = led_names[i], .max_brightness = max_brightness[i],
				  .brightness_set = test_led_set },
			.index = i,
		};
		err = led_classdev_register(NULL, &test_leds[i].cdev);
		if (err) {
			unregister_leds(i);
			return err;
		}
	}
	return 0;
}

/* ---- The multicolor LED ----------------------------------------------------------------- */

static struct mc_subled multicolor_subleds[LED_COUNT];

static void multicolor_led_set(struct led_classdev *cdev, enum led_brightness brightness);

static struct led_classdev_mc multicolor_led = {
	.led_cdev = { .brightness_set = multicolor_led_set },
	.num_colors = LED_COUNT,
	.subled_info = multicolor_subleds,
};

/* Each sub-LED gets what the class computes of brightness, intensity and max_brightness. */
static void multicolor_led_set(struct led_classdev *cdev, enum led_brightness brightness)
{
	struct led_classdev_mc *mc = lcdev_to_mccdev(cdev);
	unsigned long flags;
	unsigned int i;

	spin_lock_irqsave(&log_lock, flags);
	led_mc_calc_color_components(mc, brightness);
	for (i = 0; i < LED_COUNT; i++)
		WRITE_ONCE(level[i], mc->subled_info[i].brightness);
	log_levels(BIT(LED_COUNT) - 1);
	spin_unlock_irqrestore(&log_lock, flags);
}

/* The LED_COLOR_ID_ of a color of "index", or -1. */
static int color_id(const char *color)
{
	if (!strcmp(color, "red"))
		return LED_COLOR_ID_RED;
	if (!strcmp(color, "green"))
		return LED_COLOR_ID_GREEN;
	if (!strcmp(color, "blue"))
		return LED_COLOR_ID_BLUE;
	return -1;
}

static int register_multicolor(void)
{
	unsigned int seen = 0;
	unsigned int i;

	if (!max_brightness_valid(1)) {
		pr_err("qorlight_test_leds: max_brightness= needs one value from 1 with multicolor=\n");
		return -EINVAL;
	}
	for (i = 0; i < subled_color_count; i++) {
		const int id = color_id(subled_colors[i]);

		if (id < 0 || (seen & BIT(id)))
			break;
		seen |= BIT(id);
		multicolor_subleds[i] =
			(struct mc_subled){ .color_index = id, .intensity = max_brightness[0] };
	}
	if (subled_color_count != LED_COUNT || i != LED_COUNT) {
		pr_err("qorlight_test_leds: index= must name red, green and blue, each once\n");
		return -EINVAL;
	}
	multicolor_led.led_cdev.name = multicolor_name;
	multicolor_led.led_cdev.max_brightness = max_brightness[0];
	return led_classdev_multicolor_register(NULL, &multicolor_led);
}

/* ---- The other LEDs ---------------------------------------------------------------------- */

static struct led_classdev other_leds[OTHER_COUNT];

static void other_led_set(struct led_classdev *cdev, enum led_brightness brightness)
{
}

static void unregister_others(unsigned int count)
{
	while (count-- > 0)
		led_classdev_unregister(&other_leds[count]);
}

static int register_others(void)
{
	unsigned int i;
	int err;

	for (i = 0; i < other_count; i++) {
		other_leds[i] = (struct led_classdev){ .name = other_names[i],
						       .max_brightness = 255,
						       .brightness_set = other_led_set };
		err = led_classdev_register(NULL, &other_leds[i]);
		if (err) {
			unregister_others(i);
			return err;
		}
	}
	return 0;
}

/* ---- Loading and unloading --------------------------------------------------------------- */

static void unregister_tested(void)
{
	if (multicolor_name)
		led_classdev_multicolor_unregister(&multicolor_led);
	else
		unregister_leds(led_name_count);
}

static int __init test_leds_init(void)
{
	int err;

	log_restart();
	err = multicolor_name ? register_multicolor() : register_leds();
	if (err)
		return err;
	err = register_others();
	if (err) {
		unregister_tested();
		return err;
	}
	debugfs_dir = debugfs_create_dir("qorlight_test_leds", NULL);
	debugfs_create_file("log", 0644, debugfs_dir, NULL, &log_fops);
	return 0;
}

static void __exit test_leds_exit(void)
{
	debugfs_remove_recursive(debugfs_dir);
	unregister_others(other_count);
	unregister_tested();
}

module_init(test_leds_init);
module_exit(test_leds_exit);
MODULE_DESCRIPTION("Software LEDs for testing the qorlight library");
MODULE_LICENSE("GPL");
